// Blends Vorgo's head constraint in while the player is inside its volume and back out
// when he leaves, `SpeedRotate` of weight per second.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class VorgoHeadLimiter : public Component {
public:
    ObjectRef RigWeight;   // carries the head's LookAtConstraint
    float SpeedRotate = 3;
    bool See = false;

    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace vorgo
