// Cursor lock of the player camera, the state that the window's mouse capture follows
// (engine/input/cursor_capture.h). With lockCursor on and a window that can capture:
// a left click on the game view (not on a button or a menu) locks the cursor; Escape,
// a lost focus and a paused game (time scale 0, the pause menu) free it. While locked the
// lock holds the capture every frame, except while the collectables album is open; a
// level entered with the mouse captured keeps it.
// The rig turns lockCursor on for desktop play where the window can capture; headless
// runs cannot, so there it stays off.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace vorgo {

class Transform;
class World;

class CursorLock {
public:
    bool lockCursor = false;

    // The rig root and the camera; only the lock is used of this utility.
    void Init(const Transform& character, const Transform& camera);
    void SetCursorLock(bool value);
    // Follows this frame's clicks, keys, focus and pause once, however often it is
    // called in the frame.
    void UpdateCursorLock(World& world);
    bool cursorIsLocked() const { return locked_; }
    // The left button went down this frame while the mouse was captured: the player's
    // click, not a capture.
    bool clickedWhileLocked() const { return clicked_; }

private:
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
    bool locked_ = false;
    bool clicked_ = false;
    uint64_t frame_ = kNever;
};

namespace cursor {
// A press at `pos` lands on the game view: on no element, or on the look panel or the
// joystick area, which stand for the view.
bool onGameView(const World& world, Vec2 pos);
// The pause menu is open or time stands still.
bool gamePaused(const World& world);
// The collectables album is open: the mouse stays free while it is, and the lock takes it
// up again after.
bool albumOpen(const World& world);
} // namespace cursor

template <>
struct FieldCodec<CursorLock> {
    static const char* kind() { return "cursor-lock settings {lockCursor}"; }
    static Json get(const CursorLock& m) { return {{"lockCursor", m.lockCursor}}; }
    static Error set(CursorLock& m, const Json& j, const BindContext& ctx);
};

} // namespace vorgo
