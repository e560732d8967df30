// A light source. It shines along its object's forward axis (directional and spot) from
// its object's position (point and spot). Disabling the component switches it off.
//
//   {"type": "Light", "lightType": "Spot", "intensity": 2, "color": "#ffe0b0",
//    "range": 12, "spotAngle": 40}
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace vorgo {

class Light : public Component {
public:
    LightType lightType = LightType::Point;
    float intensity = 1;
    Color color{1, 1, 1, 1};
    float range = 10;         // point and spot: no light beyond this distance
    float spotAngle = 30;     // spot: full cone angle, degrees

    // What the renderer gets, from the object's pose now.
    DrawLight drawLight() const;
};

} // namespace vorgo
