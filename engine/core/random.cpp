/*
 * Draws every number from one 64-bit state that next() advances, so each draw shifts all later
 * results, whichever helper made it. Replaying a run needs the same seed and the same calls in the
 * same order.
 */
#include "engine/core/random.h"

namespace vorgo {

// PCG32 (O'Neill): small, fast, and the same on every platform.
void Random::reseed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // An odd increment gives the full 2^64 period. The shift drops the seed's top bit, which still
    // enters through the XOR below.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw unbiased.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // With a span of 100 the limit is 4294967200, so the top 96 values are redrawn.
    do { r = next(); } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() { return static_cast<float>(next()) / 4294967295.0f; }

float Random::range(float a, float b) { return a + (b - a) * value(); }

bool Random::percent(int chance) { return range(1, 101) <= chance; }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (v.lengthSquared() <= 1.0f) return v;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 v = insideUnitSphere();
        float l = v.length();
        // Redraws vectors near zero, whose division would be inaccurate or undefined.
        if (l > 1e-3f) return v / l;
    }
}

} // namespace vorgo
