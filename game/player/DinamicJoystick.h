// The floating joystick: its ring shows up where the finger goes down inside the touch
// area, and the deflection follows the finger. The mouse stands in for a finger.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace vorgo {

enum class JoyStickDirection { Horizontal = 0, Vertical = 1, Both = 2 };

class DinamicJoystick : public Component, public PointerHandler {
public:
    JoyStickDirection JoystickDirection = JoyStickDirection::Both;
    ComponentRef<RectTransform> Background; // the ring
    ComponentRef<RectTransform> Handle;     // the knob, a child of the ring
    float HandleLimit = 1;                  // knob travel, as a fraction of the ring's radius
    Vec2 input;                             // -1..1 each, length at most 1; y up
    Vec2 JoyPosition;                       // the ring's centre, screen pixels

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }

    void onStart() override;
    void onPointerDown(const PointerData& p) override;
    void onDrag(const PointerData& p) override;
    void onPointerUp(const PointerData& p) override;
};

} // namespace vorgo
