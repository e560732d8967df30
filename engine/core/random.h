// The one seeded generator of a run, so a seed replays a run exactly.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace vorgo {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t next();
    // a .. b-1; returns a when b <= a.
    int range(int a, int b);
    // a .. b, both ends possible.
    float range(float a, float b);
    // Rolls 1..100; succeeds when the roll is at most `chance`.
    bool percent(int chance);
    // 0 .. 1 inclusive.
    float value();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();

private:
    uint64_t state_ = 0, inc_ = 0, seed_ = 0;
};

} // namespace vorgo
