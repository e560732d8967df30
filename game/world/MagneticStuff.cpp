/*
 * Switches the object's ConstantForce between a fixed lift with a slight turn and nothing, as
 * colliders tagged "Magnet" enter and leave.
 */
#include "game/world/MagneticStuff.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"

namespace vorgo {

namespace {
void pull(GameObject& o, Vec3 force, Vec3 torque) {
    if (auto* f = o.getComponent<ConstantForce>()) {
        // Both vectors are overwritten, so values set in the scene last only until the first
        // magnet.
        f->force = force;
        f->torque = torque;
    }
}
} // namespace

void MagneticStuff::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Magnet")) pull(gameObject(), {0, 11, 0}, {0, 0, 0.5f});
}

void MagneticStuff::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Magnet")) pull(gameObject(), {}, {});
}

namespace {
const Registration reg = registerComponent<MagneticStuff>("MagneticStuff", [](auto&) {});
} // namespace

} // namespace vorgo
