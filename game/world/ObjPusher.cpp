/*
 * Enables the object's ConstantForce at start and leaves a routine to disable it.
 */
#include "game/world/ObjPusher.h"

#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"

namespace vorgo {

void ObjPusher::onStart() {
    if (auto* f = gameObject().getComponent<ConstantForce>()) f->setEnabled(true);
    startRoutine(push());
}

Routine ObjPusher::push() {
    co_await wait(0.1);
    // Looked up again after the wait, so no component pointer is held across it.
    if (auto* f = gameObject().getComponent<ConstantForce>()) f->setEnabled(false);
}

namespace {
const Registration reg = registerComponent<ObjPusher>("ObjPusher", [](auto&) {});
} // namespace

} // namespace vorgo
