/*
 * Loads the best run at start, shows both counts every frame and writes a new best when SaveRecord
 * is called. The run's count is public and raised from outside; nothing here resets it or saves it
 * unasked.
 */
#include "game/bonus/Record.h"

#include <string>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/bonus/labels.h"
#include "game/common/keys.h"

namespace vorgo {

void Record::onStart() {
    const Services& s = world().services();
    if (s.store && s.store->hasKey(keys::recordCounter)) recordCounter = s.store->getInt(keys::recordCounter);
    if (bonus::inArena(world()))
        if (GameObject* panel = Records.get()) panel->setActive(true);
}

void Record::onFrame() {
    bonus::show(VorgoCounter.get(), std::to_string(vorgoCounter));
    bonus::show(RecordCounter.get(), std::to_string(recordCounter));
}

void Record::SaveRecord() {
    // An equal score writes nothing: with a record of 5, a run of 5 returns here and a run of 6 is
    // stored.
    if (vorgoCounter <= recordCounter) return;
    // Set before the store is tested, so the label shows the new best even without a store.
    recordCounter = vorgoCounter;
    if (Store* store = world().services().store) {
        store->setInt(keys::recordCounter, recordCounter);
        store->flush();
    }
}

namespace {
const Registration reg = registerComponent<Record>("Record", [](auto& t) {
    t.field("vorgoCounter", &Record::vorgoCounter);
    t.field("recordCounter", &Record::recordCounter);
    t.field("Records", &Record::Records);
    t.field("VorgoCounter", &Record::VorgoCounter);
    t.field("RecordCounter", &Record::RecordCounter);
    t.op("SaveRecord", &Record::SaveRecord);
});
} // namespace

} // namespace vorgo
