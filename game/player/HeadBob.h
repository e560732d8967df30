// Head bob of the player camera: a sideways sway over two steps and a dip in every step,
// driven by the same distance-like speed that runs the controller's step cycle.
#pragma once

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace vorgo {

class Transform;

class HeadBob {
public:
    float HorizontalBobRange = 0.04f; // metres to either side
    float VerticalBobRange = 0.05f;   // metres down in the middle of a step

    // Takes the camera's local position as the rest pose.
    void Setup(const Transform& camera, float stepInterval);
    // The camera's local position after `dt` seconds at `speed` (step-cycle units per second).
    Vec3 DoHeadBob(float speed, float dt);

    Vec3 origin() const { return origin_; }
    float phase() const { return phase_; }

private:
    Vec3 origin_;
    float interval_ = 1;
    float phase_ = 0; // steps taken, wrapped into 0..2
};

template <>
struct FieldCodec<HeadBob> {
    static const char* kind() { return "head-bob settings {HorizontalBobRange, VerticalBobRange}"; }
    static Json get(const HeadBob& b);
    static Error set(HeadBob& b, const Json& j, const BindContext& ctx);
};

} // namespace vorgo
