// Turns its object towards a target, blended by `weight` from the pose it had at start
// (0: the rest pose, 1: facing the target). Game code and clips drive the weight; it
// keys nothing itself, so leave the object's rotation out of any clip.
//
//   {"type": "LookAtConstraint", "target": "FPSController", "weight": 0, "maxAngle": 70}
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class LookAtConstraint : public Component {
public:
    ObjectRef target;
    float weight = 1;        // kept to 0..1 when applied
    float maxAngle = 180;    // the turn from the rest pose never exceeds this (degrees)
    Vec3 targetOffset{};     // aimed at target position + this (e.g. eye height)

    void onStart() override;
    void onLateFrame() override;

private:
    Quat rest_;
};

} // namespace vorgo
