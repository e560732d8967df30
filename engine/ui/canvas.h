// The root of a UI: its own rect is the whole screen divided by the scale factor, which
// scales with the screen size, matching width, height or a blend (match 0 = width,
// 1 = height, blended in log space so 0.5 treats growth in either direction alike).
// With `shrink` it takes the smaller of the two ratios instead, so the whole reference
// size fits on any screen shape: for panels that must never be cut off at the sides.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace vorgo {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    bool shrink = false;       // fit the reference size (the match is then unused)
    int sortingOrder = 0;      // higher draws on top; equal ones in scene order
    ObjectRef worldCamera;     // the camera that draws it; empty: over everything

    float scaleFactor() const;
    // Screen size in pixels, as the world's UiSystem has it (1280x720 without one). Read
    // there rather than handed to every canvas each frame, which walked the whole world.
    Vec2 screenSize() const;
};

} // namespace vorgo
