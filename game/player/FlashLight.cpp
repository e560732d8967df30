/*
 * The frame step first turns the light and then moves it to the player, while the trigger handler
 * shows the beam and sets FlashOn, which gates the turning alone.
 */
#include "game/player/FlashLight.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/objects.h"

namespace vorgo {

void FlashLight::onFrame() {
    Transform& t = transform();
    if (FlashOn) {
        if (GameObject* target = Target.get()) {
            const Vec3 to = target->transform().position() - t.position();
            // At zero distance there is no direction to look along, so the rotation is kept.
            if (to.length() > 1e-5f) {
                const float dt = world().time().deltaTime;
                // Covers a share of the remaining angle per frame: 0.6 at 1/60 s is 1 percent,
                // hence the lag.
                t.setRotation(slerp(t.rotation(), Quat::lookRotation(to), RotationalDamp * dt));
            }
        }
    }
    // Off or on, it stays with the player.
    if (GameObject* p = Player.get()) t.setPosition(p->transform().position());
}

void FlashLight::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != "FlashOnTrigger") return;
    setShown(flashLight, true);
    FlashOn = true;
}

namespace {
const Registration reg = registerComponent<FlashLight>("FlashLight", [](auto& t) {
    t.field("Target", &FlashLight::Target);
    t.field("RotationalDamp", &FlashLight::RotationalDamp);
    t.field("Player", &FlashLight::Player);
    t.field("flashLight", &FlashLight::flashLight);
    t.field("FlashOn", &FlashLight::FlashOn);
});
} // namespace

} // namespace vorgo
