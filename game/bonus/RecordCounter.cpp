/*
 * Copies the best run from the referenced Record to the text on its own object each frame. Outside
 * the arena, or without a Record, the text stays as it was.
 */
#include "game/bonus/RecordCounter.h"

#include <string>

#include "engine/core/reflect.h"
#include "game/bonus/Record.h"
#include "game/bonus/labels.h"

namespace vorgo {

void RecordCounter::onFrame() {
    if (!bonus::inArena(world())) return;
    const Record* record = Records ? Records->getComponent<Record>() : nullptr;
    if (!record) return;
    bonus::show(gameObject().getComponent<Text>(), std::to_string(record->recordCounter));
}

namespace {
const Registration reg = registerComponent<RecordCounter>("RecordCounter", [](auto& t) {
    t.field("Records", &RecordCounter::Records);
});
} // namespace

} // namespace vorgo
