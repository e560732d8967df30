// A coloured (optionally textured) rectangle filling its element's rect.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vorgo {

class Image : public Component {
public:
    Color color;               // white
    std::string texture;       // empty: a plain colour
    bool raycastTarget = true; // catches pointers (and blocks what lies below)
};

} // namespace vorgo
