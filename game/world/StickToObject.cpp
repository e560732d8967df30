/*
 * Copies the target's position onto its own object, with no offset or smoothing; while the
 * reference is empty, the object's position is left alone.
 */
#include "game/world/StickToObject.h"

#include "engine/core/reflect.h"

namespace vorgo {

void StickToObject::onFrame() {
    if (const GameObject* target = ObjectForStick.get()) gameObject().transform().setPosition(target->transform().position());
}

namespace {
const Registration reg = registerComponent<StickToObject>("StickToObject", [](auto& t) {
    t.field("ObjectForStick", &StickToObject::ObjectForStick);
});
} // namespace

} // namespace vorgo
