/*
 * Moves the weight of the LookAtConstraint on the `RigWeight` object towards 1 or 0. Trigger
 * events only flip `See`; the frame update does the blending.
 */
#include "game/world/VorgoHeadLimiter.h"

#include <algorithm>

#include "engine/anim/look_at_constraint.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"

namespace vorgo {

void VorgoHeadLimiter::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(tags::Player)) See = true;
}

void VorgoHeadLimiter::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag(tags::Player)) See = false;
}

// Runs from wherever the blend is, so leaving halfway turns it back from there.
void VorgoHeadLimiter::onFrame() {
    GameObject* rig = RigWeight.get();
    LookAtConstraint* c = rig ? rig->getComponent<LookAtConstraint>() : nullptr;
    if (!c) return;
    // Scaled by frame time, so the blend lasts equally long at different frame rates: at a speed
    // of 3, a 0.1 s frame moves the weight by 0.3.
    const float step = SpeedRotate * world().time().deltaTime;
    // The clamp stops a step from overshooting: 0.9 plus 0.3 ends at 1, not 1.2.
    if (See && c->weight < 1) c->weight = std::min(1.0f, c->weight + step);
    else if (!See && c->weight > 0) c->weight = std::max(0.0f, c->weight - step);
}

namespace {
const Registration reg = registerComponent<VorgoHeadLimiter>("VorgoHeadLimiter", [](auto& t) {
    t.field("RigWeight", &VorgoHeadLimiter::RigWeight);
    t.field("SpeedRotate", &VorgoHeadLimiter::SpeedRotate);
    t.field("See", &VorgoHeadLimiter::See);
});
} // namespace

} // namespace vorgo
