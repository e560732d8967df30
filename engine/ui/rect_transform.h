// Places a UI element inside its parent's rect (the canvas's for a top-level element):
// the anchors mark fractions of the parent's rect, sizeDelta is added to the anchored
// span, and anchoredPosition moves the pivot from the anchors' reference point.
// Only these fields place an element; its object's Transform is not used.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vorgo {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchoredPosition{}, sizeDelta{100, 100};

    struct Rect {
        float x, y, width, height;
        bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    };

    // Canvas units, y up, origin at the bottom left of the canvas.
    Rect rect() const;
    // Screen pixels, top-left origin.
    Rect screenRect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }

    // The pivot in screen pixels; setting it moves the element (through anchoredPosition).
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 pixels);

    // The nearest canvas at or above this object; null outside any canvas.
    Canvas* canvas() const;
};

} // namespace vorgo
