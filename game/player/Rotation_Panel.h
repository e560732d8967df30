// The look panel: while a finger (or the mouse) is down on it, hands out the finger's
// movement since the last read. The last finger to press owns the drag.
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

    void onPointerDown(const PointerData& p) override;
    void onDrag(const PointerData& p) override;
    void onPointerUp(const PointerData& p) override;
};

} // namespace vorgo
