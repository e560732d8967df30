// Chooses the lights the scene shader gets and packs them into its uniform layout.
#pragma once

#include <span>

#include "engine/render/render_types.h"

namespace vorgo {

constexpr int kMaxLocalLights = 8;        // point and spot
constexpr int kMaxDirectionalLights = 2;
constexpr int kMaxPackedLights = kMaxLocalLights + kMaxDirectionalLights;

struct PackedLights {
    int count = 0;
    int directional = 0;                    // the first `directional` entries
    float position[kMaxPackedLights * 4];   // xyz, w type (0 directional, 1 point, 2 spot)
    float direction[kMaxPackedLights * 4];  // xyz normalised, w range
    float color[kMaxPackedLights * 3];      // colour times intensity
    float cone[kMaxPackedLights * 2];       // cos outer half angle, cos inner half angle
};

// Skips disabled and black lights. Directional lights go first, in list order. When
// there are more point and spot lights than fit, the ones that matter most at
// `viewer` win: strong lights whose range reaches near the viewer.
PackedLights packLights(std::span<const DrawLight> lights, Vec3 viewer);

} // namespace vorgo
