/*
 * Spawns a splash and turns on the fog when the trigger meets water, and turns the fog off on
 * leaving. Both go through FogOn and FogOff, which are also registered ops and so can run without
 * a trigger event.
 */
#include "game/world/UnderWaterCam.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/common/tags.h"

namespace vorgo {

void UnderWaterCam::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(tags::Water)) FogOn();
}

void UnderWaterCam::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag(tags::Water)) FogOff();
}

void UnderWaterCam::FogOn() {
    if (Splash) {
        GameObject* copy = world().spawn(*Splash, gameObject().transform().position(), Quat::euler(90, 0, 0));
        // Each splash gets its own removal after 3 seconds, so repeated dives do not pile up
        // copies.
        if (copy) world().remove(copy, 3);
    }
    if (auto* fog = gameObject().getComponent<ScreenFog>()) fog->FogOn();
}

void UnderWaterCam::FogOff() {
    if (auto* fog = gameObject().getComponent<ScreenFog>()) fog->FogOff();
}

namespace {
const Registration reg = registerComponent<UnderWaterCam>("UnderWaterCam", [](auto& t) {
    t.field("Splash", &UnderWaterCam::Splash);
    t.op("FogOn", &UnderWaterCam::FogOn);
    t.op("FogOff", &UnderWaterCam::FogOff);
});
} // namespace

} // namespace vorgo
