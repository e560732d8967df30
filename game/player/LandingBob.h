// Landing bob of the player camera: one dip down and back up, run as a routine of the
// controller on each landing; the controller reads the current offset.
#pragma once

#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace vorgo {

struct Time;

class LandingBob {
public:
    float BobDuration = 0.12f; // seconds down, and as long again back up
    float BobAmount = 0.08f;   // metres at the bottom of the dip

    // How far the camera is lowered now.
    float Offset() const { return offset_; }
    // The dip, frame by frame in game time; start it with the owner's startRoutine().
    Routine DoBobCycle(const Time& time);
    void Reset() { offset_ = 0; }

private:
    float offset_ = 0;
};

template <>
struct FieldCodec<LandingBob> {
    static const char* kind() { return "landing-bob settings {BobDuration, BobAmount}"; }
    static Json get(const LandingBob& b);
    static Error set(LandingBob& b, const Json& j, const BindContext& ctx);
};

} // namespace vorgo
