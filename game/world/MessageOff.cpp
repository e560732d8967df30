/*
 * Deactivates the object in `Message` when messageOff is called, directly or as a registered op;
 * an empty reference is skipped.
 */
#include "game/world/MessageOff.h"

#include "engine/core/reflect.h"

namespace vorgo {

void MessageOff::messageOff() {
    if (GameObject* o = Message.get()) o->setActive(false);
}

namespace {
const Registration reg = registerComponent<MessageOff>("MessageOff", [](auto& t) {
    t.field("Message", &MessageOff::Message);
    t.op("messageOff", &MessageOff::messageOff);
});
} // namespace

} // namespace vorgo
