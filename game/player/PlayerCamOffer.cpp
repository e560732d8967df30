/*
 * Switches the Camera component of the referenced object and leaves the object itself active, so
 * its other components and children are not switched with it. An empty reference or an object
 * without a camera is passed over.
 */
#include "game/player/PlayerCamOffer.h"

#include "engine/core/reflect.h"
#include "engine/render/camera.h"

namespace vorgo {

namespace {
void setCamera(const ObjectRef& ref, bool on) {
    if (GameObject* o = ref.get())
        if (Camera* c = o->getComponent<Camera>()) c->setEnabled(on);
}
} // namespace

void PlayerCamOffer::CameraOff() { setCamera(PlayerCam, false); }
void PlayerCamOffer::CameraOn() { setCamera(PlayerCam, true); }

namespace {
const Registration reg = registerComponent<PlayerCamOffer>("PlayerCamOffer", [](auto& t) {
    t.field("PlayerCam", &PlayerCamOffer::PlayerCam);
    t.op("CameraOff", &PlayerCamOffer::CameraOff);
    t.op("CameraOn", &PlayerCamOffer::CameraOn);
});
} // namespace

} // namespace vorgo
