// Only one camera draws: when another camera comes into play the player's camera goes
// off, and it comes back when that camera goes.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class Camera;

class CameraSingleRender : public Component {
public:
    ObjectRef PlayerCam;
    std::vector<Camera*> activeCameras; // the cameras seen at the previous frame

    void onStart() override;
    void onFrame() override;

    void CameraEnabled(Camera* camera);
    void CameraDisabledOrRemoved(Camera* camera);

private:
    std::vector<Camera*> othersNow() const;
};

} // namespace vorgo
