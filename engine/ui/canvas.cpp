#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"

namespace vorgo {

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize_.x <= 0 || screenSize_.y <= 0)
        return 1.0f;
    if (shrink) return std::min(screenSize_.x / referenceResolution.x, screenSize_.y / referenceResolution.y);
    float logW = std::log2(screenSize_.x / referenceResolution.x);
    float logH = std::log2(screenSize_.y / referenceResolution.y);
    float m = clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lerp(logW, logH, m));
}

namespace {
const Registration reg = registerComponent<Canvas>("Canvas", [](auto& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("shrink", &Canvas::shrink);
    t.field("sortingOrder", &Canvas::sortingOrder);
    t.field("worldCamera", &Canvas::worldCamera);
});
}

} // namespace vorgo
