/*
 * Works out how many screen pixels one canvas unit takes, from the current screen size and the
 * reference resolution.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace vorgo {

Vec2 Canvas::screenSize() const {
    const UiSystem* ui = world().services().ui;
    return ui ? Vec2{float(ui->screenWidth()), float(ui->screenHeight())} : Vec2{1280, 720};
}

float Canvas::scaleFactor() const {
    const Vec2 screen = screenSize();
    // Guards the divisions and logarithms below and keeps the result above 0, as callers divide by
    // it.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    if (shrink) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 2560x720 screen, a 1280x720 reference and a match of 0.5, the ratios 2 and 1 have
    // logs 1 and 0, which blend to 0.5 and a factor of about 1.41; `shrink` would give 1.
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
