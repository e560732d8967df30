/*
 * Spawns the goal effect when "Ball" leaves the volume and schedules the copy's removal 1 second
 * later; without a template nothing happens.
 */
#include "game/world/FootballGate.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void FootballGate::onTriggerExit(Collider& other) {
    if (other.gameObject().name() != "Ball" || !GoalEffect) return;
    const Transform& t = gameObject().transform();
    // The 0.8 is added along world y, so a tilted goal does not shift the effect sideways.
    GameObject* copy = world().spawn(*GoalEffect, t.position() + Vec3{0, 0.8f, 0}, t.rotation());
    goalEffect = copy;
    if (copy) world().remove(copy, 1);
}

namespace {
const Registration reg = registerComponent<FootballGate>("FootballGate", [](auto& t) {
    t.field("GoalEffect", &FootballGate::GoalEffect);
    t.field("goalEffect", &FootballGate::goalEffect);
});
} // namespace

} // namespace vorgo
