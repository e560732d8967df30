// Pointer events as UI elements see them, and the mixin for components that want them raw.
#pragma once

#include "engine/core/math.h"

namespace vorgo {

struct PointerData {
    int id = 0;          // mouse is 0; fingers count from 1
    Vec2 position;       // screen px, top-left origin
    Vec2 delta;          // movement since the previous event of this pointer
    Vec2 pressPosition;  // where it went down
};

// A component that also derives from this receives the pointer events of its object's
// rect: down on a press, every move of that pointer as drag, then up (wherever it is).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerData&) {}
    virtual void onDrag(const PointerData&) {}
    virtual void onPointerUp(const PointerData&) {}
};

} // namespace vorgo
