/*
 * Shows the dust and releases the planks when "TriggerBreak" enters; empty plank references and
 * planks lacking either component are tolerated.
 */
#include "game/world/BreakByBridge.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"
#include "game/world/Debris.h"

namespace vorgo {

void BreakByBridge::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != "TriggerBreak") return;
    if (GameObject* d = Dust.get()) d->setActive(true);
    for (const ObjectRef& ref : Planks) {
        GameObject* plank = ref.get();
        if (!plank) continue;
        // Freed before Debris is enabled, because Debris pushes the body with impulses as it
        // starts and a kinematic body does not respond to them.
        if (auto* body = plank->getComponent<Rigidbody>()) body->isKinematic = false;
        if (auto* debris = plank->getComponent<Debris>()) debris->setEnabled(true);
    }
}

namespace {
const Registration reg = registerComponent<BreakByBridge>("BreakByBridge", [](auto& t) {
    t.field("Planks", &BreakByBridge::Planks);
    t.field("Dust", &BreakByBridge::Dust);
});
} // namespace

} // namespace vorgo
