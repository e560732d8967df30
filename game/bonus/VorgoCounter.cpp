/*
 * Writes the run's count from the referenced Record to its own object's text, so 3 reads "3
 * Vorgo". Outside the arena, or without a Record, the text is left alone.
 */
#include "game/bonus/VorgoCounter.h"

#include <string>

#include "engine/core/reflect.h"
#include "game/bonus/Record.h"
#include "game/bonus/labels.h"

namespace vorgo {

void VorgoCounter::onFrame() {
    if (!bonus::inArena(world())) return;
    const Record* record = Records ? Records->getComponent<Record>() : nullptr;
    if (!record) return;
    bonus::show(gameObject().getComponent<Text>(), std::to_string(record->vorgoCounter) + " Vorgo");
}

namespace {
const Registration reg = registerComponent<VorgoCounter>("VorgoCounter", [](auto& t) {
    t.field("Records", &VorgoCounter::Records);
});
} // namespace

} // namespace vorgo
