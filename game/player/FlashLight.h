// The player's flashlight: its own object that keeps to the rig's position and, once a
// pass through "FlashOnTrigger" has switched it on, turns after `Target` with a lag so
// the beam sways behind the view.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class FlashLight : public Component {
public:
    ObjectRef Target;
    float RotationalDamp = 0.6f;
    ObjectRef Player;
    ObjectRef flashLight;
    bool FlashOn = false;

    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
