/*
 * Each frame turns this object part of the way towards Target, then moves it onto Player; either
 * step is skipped when its object is absent.
 */
#include "game/items/GrabPoint.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void GrabPoint::onFrame() {
    Transform& t = transform();
    if (GameObject* target = Target.get()) {
        Vec3 to = target->transform().position() - t.position();
        // A zero vector has no direction to look along.
        if (to.length() > 1e-6f) {
            // At 60 frames a second, 0.6 / 60 = 0.01 of the remaining turn per frame.
            float f = RotationalDamp * world().time().deltaTime;
            t.setRotation(slerp(t.rotation(), Quat::lookRotation(to), f));
        }
    }
    if (GameObject* p = Player.get()) t.setPosition(p->transform().position());
}

namespace {
const Registration reg = registerComponent<GrabPoint>("GrabPoint", [](auto& t) {
    t.field("Target", &GrabPoint::Target);
    t.field("Player", &GrabPoint::Player);
    t.field("RotationalDamp", &GrabPoint::RotationalDamp);
});
} // namespace

} // namespace vorgo
