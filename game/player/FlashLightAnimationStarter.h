// Fires "Do" on its own animation controller `Delay` seconds after an object named
// "FlashLightTrigger" (the flashlight's marker) enters its volume.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class Animator;

class FlashLightAnimationStarter : public Component {
public:
    float Delay = 0;
    ComponentRef<Animator> animator;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    Routine doLater();
};

} // namespace vorgo
