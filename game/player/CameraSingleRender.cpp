#include "game/player/CameraSingleRender.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace vorgo {

namespace {
Camera* cameraOf(const ObjectRef& ref) {
    GameObject* o = ref.get();
    return o ? o->getComponent<Camera>() : nullptr;
}
bool holds(const std::vector<Camera*>& list, Camera* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
} // namespace

// The player's own camera is left out: its switching by this component must not read
// as a camera coming or going.
std::vector<Camera*> CameraSingleRender::othersNow() const {
    std::vector<Camera*> now = vorgo::activeCameras(world());
    std::erase(now, cameraOf(PlayerCam));
    return now;
}

void CameraSingleRender::onStart() { activeCameras = othersNow(); }

// Pointers of the previous frame are compared only, never followed: a removed camera
// is simply no longer among the current ones.
void CameraSingleRender::onFrame() {
    const std::vector<Camera*> now = othersNow();
    for (Camera* c : activeCameras)
        if (!holds(now, c)) CameraDisabledOrRemoved(c);
    for (Camera* c : now)
        if (!holds(activeCameras, c)) CameraEnabled(c);
    activeCameras = now;
}

void CameraSingleRender::CameraEnabled(Camera*) {
    if (Camera* own = cameraOf(PlayerCam)) own->setEnabled(false);
}

void CameraSingleRender::CameraDisabledOrRemoved(Camera*) {
    if (Camera* own = cameraOf(PlayerCam)) own->setEnabled(true);
}

namespace {
const Registration reg = registerComponent<CameraSingleRender>("CameraSingleRender", [](auto& t) {
    t.field("PlayerCam", &CameraSingleRender::PlayerCam);
});
} // namespace

} // namespace vorgo
