// A text label laid out inside its element's rect.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vorgo {

class Text : public Component {
public:
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string text;
    float fontSize = 32;        // canvas units
    Color color{1, 1, 1, 1};
    Align alignment = Align::MiddleCenter;
    bool bold = false;
    bool raycastTarget = false;
};

} // namespace vorgo
