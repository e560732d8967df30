// Lets an animation switch the player's camera off and on (keyed operation calls).
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class PlayerCamOffer : public Component {
public:
    ObjectRef PlayerCam;

    void CameraOff();
    void CameraOn();
};

} // namespace vorgo
