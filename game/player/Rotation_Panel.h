// The look panel: while a finger (or the mouse) is down on it, hands out the finger's
// movement since the last read. The last finger to press owns the drag. The mouse
// captured for looking drags it too, as a finger that presses when the capture starts and
// lifts when it ends, moved only by the mouse's motion.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer.h"

namespace vorgo {

class Rotation_Panel : public Component, public PointerHandler {
public:
    bool isDragging = false;
    Vec3 _rotateAngle;     // last delta handed out: (dx, dy, 0), screen pixels, y up
    Vec2 _lastPos;         // the finger's screen position at the last read
    PointerData _pointer;  // the finger that pressed, kept current while it moves

    // Movement since the previous call or the press; call once per frame while dragging.
    Vec3 MY_GetAngle();
    // Presses, drags or lifts the captured mouse's finger; the look calls it before it
    // reads isDragging. Idempotent within a frame.
    void followCapturedMouse();

    static constexpr int kCapturedMouse = -1;  // the captured mouse's pointer id

    void onPointerDown(const PointerData& p) override;
    void onDrag(const PointerData& p) override;
    void onPointerUp(const PointerData& p) override;

private:
    bool mouseDown_ = false;  // the captured mouse's finger is down
};

} // namespace vorgo
