/*
 * Schedules its object's removal, then gives its rigid body two impulses.
 */
#include "game/world/Debris.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/common/names.h"

namespace vorgo {

void Debris::onStart() {
    World& w = world();
    // Scheduled before the early return, so a piece with no body or no player still goes.
    w.remove(&gameObject(), w.random().range(4.0f, 6.0f));
    GameObject* player = w.find(names::FPSController);
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    if (!player || !body) return;
    // Away from the player, whatever broke it, then scattered.
    body->AddForce(player->transform().forward() * 10.0f, ForceMode::Impulse);
    // Even if the scatter points straight back, 10 - 5 = 5 still drives the piece forward.
    body->AddForce(w.random().onUnitSphere() * 5.0f, ForceMode::Impulse);
}

namespace {
const Registration reg = registerComponent<Debris>("Debris", [](auto&) {});
} // namespace

} // namespace vorgo
