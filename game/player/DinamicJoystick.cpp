/*
 * Turns a pointer drag into a stick value of length 1 at most. A press shows the ring under the
 * pointer and makes that point the centre, each drag computes input afresh from it, and release
 * hides the ring and zeroes input. The knob is placed from input, never the other way round.
 */
#include "game/player/DinamicJoystick.h"

#include "engine/core/reflect.h"

namespace vorgo {

namespace {

void show(const ComponentRef<RectTransform>& r, bool on) {
    if (RectTransform* t = r.get()) t->gameObject().setActive(on);
}

void centre(const ComponentRef<RectTransform>& r) {
    if (RectTransform* t = r.get()) t->anchoredPosition = {};
}

} // namespace

// Set at start, so a value given to this field earlier does not last.
void DinamicJoystick::onStart() { HandleLimit = 0.65f; }

void DinamicJoystick::onPointerDown(const PointerData& p) {
    show(Background, true);
    JoyPosition = p.position;
    if (RectTransform* ring = Background.get()) ring->setScreenPosition(p.position);
    // A press alone gives no movement; input stays zero until the first drag.
    input = {};
    centre(Handle);
}

void DinamicJoystick::onDrag(const PointerData& p) {
    RectTransform* ring = Background.get();
    float width = ring ? ring->width() : 0;
    float r = width / 2;
    // Screen y grows downwards; the stick's y grows upwards.
    Vec2 d{p.position.x - JoyPosition.x, JoyPosition.y - p.position.y};
    float len = d.length();
    // Inside the ring the value grows with distance, beyond it the length is held at 1. With a
    // ring 200 wide, r is 100: a drag of 50 gives 0.5, one of 300 gives 1. With no ring r is 0 and
    // even a tiny drag gives 1. The tests against 0 keep both divisions valid.
    if (len <= r && r > 0) input = d * (1 / r);
    else if (len > 0) input = d * (1 / len);
    else input = {};
    // The axis is dropped after scaling and the rest is not stretched back: a full drag towards
    // (0.6, 0.8) leaves 0.6 on a horizontal stick.
    if (JoystickDirection == JoyStickDirection::Horizontal) input.y = 0;
    if (JoystickDirection == JoyStickDirection::Vertical) input.x = 0;
    // At the limit of 0.65 and a ring 200 wide, full tilt moves the knob 65 from the centre.
    if (RectTransform* knob = Handle.get()) knob->anchoredPosition = input * (width / 2 * HandleLimit);
}

void DinamicJoystick::onPointerUp(const PointerData&) {
    show(Background, false);
    input = {};
    centre(Handle);
}

namespace {
const Registration reg = registerComponent<DinamicJoystick>("DinamicJoystick", [](auto& t) {
    t.enumField("JoystickDirection", &DinamicJoystick::JoystickDirection,
                {{"Horizontal", JoyStickDirection::Horizontal},
                 {"Vertical", JoyStickDirection::Vertical},
                 {"Both", JoyStickDirection::Both}});
    t.field("Background", &DinamicJoystick::Background);
    t.field("Handle", &DinamicJoystick::Handle);
    t.field("HandleLimit", &DinamicJoystick::HandleLimit);
    t.field("input", &DinamicJoystick::input);
    t.field("JoyPosition", &DinamicJoystick::JoyPosition);
    t.property("Horizontal", &DinamicJoystick::Horizontal);
    t.property("Vertical", &DinamicJoystick::Vertical);
});
} // namespace

} // namespace vorgo
