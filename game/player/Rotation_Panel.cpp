#include "game/player/Rotation_Panel.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace vorgo {

Vec3 Rotation_Panel::MY_GetAngle() {
    Vec2 now = _pointer.position;
    // Screen y grows downwards; a finger moving up gives a positive dy.
    _rotateAngle = {now.x - _lastPos.x, _lastPos.y - now.y, 0};
    _lastPos = now;
    return _rotateAngle;
}

void Rotation_Panel::followCapturedMouse() {
    const Input* input = world().services().input;
    bool captured = input && input->cursor().captured();
    if (!captured) {
        if (mouseDown_ && _pointer.id == kCapturedMouse) onPointerUp(_pointer);
        mouseDown_ = false;
        return;
    }
    Vec2 now = input->cursor().travel();
    // A finger that took over and lifted again gives the look back to the mouse.
    if (!mouseDown_ || !isDragging) {
        mouseDown_ = true;
        // Pressed where the mouse was at the start of the frame, so this frame's motion counts.
        Vec2 from = now - input->cursor().delta();
        onPointerDown({kCapturedMouse, from, {}, from});
    }
    onDrag({kCapturedMouse, now, now - _pointer.position, _pointer.pressPosition});
}

void Rotation_Panel::onPointerDown(const PointerData& p) {
    isDragging = true;
    _pointer = p;
    _lastPos = p.position;
}

void Rotation_Panel::onDrag(const PointerData& p) {
    if (p.id == _pointer.id) _pointer = p;
}

void Rotation_Panel::onPointerUp(const PointerData&) {
    isDragging = false;
    _rotateAngle = {};
}

namespace {
const Registration reg = registerComponent<Rotation_Panel>("Rotation_Panel", [](auto& t) {
    t.field("isDragging", &Rotation_Panel::isDragging);
    t.field("_rotateAngle", &Rotation_Panel::_rotateAngle);
    t.field("_lastPos", &Rotation_Panel::_lastPos);
});
} // namespace

} // namespace vorgo
