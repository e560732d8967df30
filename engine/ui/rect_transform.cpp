/*
 * Computes an element's rectangle by walking up to the nearest canvas or rect and applying
 * anchors, size and pivot. Nothing is cached here, so a call climbs the hierarchy again and sees
 * the current screen size and parents. Rects are in canvas units with y up; the screen functions
 * multiply by the canvas scale and flip y.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"

namespace vorgo {

namespace {

// Outside any canvas an element lays out on an unscaled default screen.
constexpr Vec2 kDefaultScreen{1280, 720};

RectTransform::Rect canvasRect(const Canvas* c) {
    if (!c) return {0, 0, kDefaultScreen.x, kDefaultScreen.y};
    float s = c->scaleFactor();
    Vec2 screen = c->screenSize();
    return {0, 0, screen.x / s, screen.y / s};
}

// The rect an element lays out in: the nearest canvas or rect above it.
RectTransform::Rect parentRect(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        if (auto* c = p->getComponent<Canvas>()) return canvasRect(c);
        if (auto* r = p->getComponent<RectTransform>()) return r->rect();
    }
    return canvasRect(nullptr);
}

} // namespace

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

RectTransform::Rect RectTransform::rect() const {
    // A canvas's own rect is driven by the screen.
    if (auto* c = gameObject().getComponent<Canvas>()) return canvasRect(c);
    Rect p = parentRect(gameObject());
    // In a 200x100 parent at the origin, with anchors and pivot at 0.5, sizeDelta (40, 20) and
    // anchoredPosition (10, 0), the pivot lands at (110, 50) and the rect is {90, 40, 40, 20}.
    // With x anchors at 0 and 1 the width follows the parent, so a sizeDelta.x of -20 gives 180.
    float ax0 = p.x + anchorMin.x * p.width, ax1 = p.x + anchorMax.x * p.width;
    float ay0 = p.y + anchorMin.y * p.height, ay1 = p.y + anchorMax.y * p.height;
    float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    float px = lerp(ax0, ax1, pivot.x) + anchoredPosition.x;
    float py = lerp(ay0, ay1, pivot.y) + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

RectTransform::Rect RectTransform::screenRect() const {
    const Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    float screenH = c ? c->screenSize().y : kDefaultScreen.y;
    Rect r = rect();
    // r.y + r.height is the top edge, which becomes the screen y: {90, 40, 40, 20} at scale 2 on a
    // 720-pixel-high screen gives {180, 600, 80, 40}.
    return {r.x * s, screenH - (r.y + r.height) * s, r.width * s, r.height * s};
}

Vec2 RectTransform::screenPosition() const {
    Rect r = screenRect();
    // Screen y grows downwards, the pivot's y upwards.
    return {r.x + r.width * pivot.x, r.y + r.height * (1 - pivot.y)};
}

void RectTransform::setScreenPosition(Vec2 pixels) {
    const Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    Vec2 d = pixels - screenPosition();
    // The offset goes from pixels to canvas units: at scale 2, a move of 20 right and 10 down adds
    // (10, -5).
    anchoredPosition = anchoredPosition + Vec2{d.x / s, -d.y / s};
}

namespace {
const Registration reg = registerComponent<RectTransform>("RectTransform", [](auto& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
});
}

} // namespace vorgo
