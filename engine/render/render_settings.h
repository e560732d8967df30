// The scene's fog and ambient light. A scene file sets them in its "settings" object;
// components may change them while the scene runs (a fog changer, underwater fog).
// They exist in headless runs too, so game logic that sets them works there; only
// drawing reads them.
//
// Scene file: "settings": {"ambient": COLOUR,
//                          "fog": {"on": true, "color": COLOUR, "mode": "Linear",
//                                  "start": 10, "end": 60, "density": 0.01}}
// Colours as everywhere in scene files: [r, g, b(, a)] or "#rrggbb(aa)".
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace vorgo {

class World;

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0;    // linear: clear up to here
    float fogEndDistance = 300;    // linear: full fog colour from here
    float fogDensity = 0.01f;      // exponential modes
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    // For the renderer.
    Environment environment() const;
};

// Settings of a scene file over the defaults. Unknown keys are left alone (they belong
// to others); a known key with a bad value keeps its default and gives a message.
RenderSettings sceneRenderSettings(const nlohmann::json& settings, std::vector<std::string>* problems = nullptr);

// The running scene's settings, or null in a bare world (tests without a runtime).
RenderSettings* renderSettings(World& world);

} // namespace vorgo
