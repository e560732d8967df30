// The mouse captured for a first-person view: the cursor hidden and kept in the window,
// the mouse reporting motion instead of positions. The game holds the capture in every
// frame it wants it; the window follows between frames, where it can.
//   window, once:       setSupported(true) (headless runs never do, so nothing captures)
//   window, each frame: after Input::beginFrame, captures or frees as captured() says;
//                       feeds motion() while captured, focusLost() when the focus goes
//   game, each frame:   hold() while it wants the mouse; reads captured(), delta(), travel();
//                       release() when the player frees it, kept() to take it up again
// While captured, the left button still arrives as pointer 0, but UI elements ignore it.
#pragma once

#include "engine/core/math.h"

namespace vorgo {

class CursorCapture {
public:
    void setSupported(bool on) { supported_ = on; }
    bool supported() const { return supported_; }

    // Keeps the mouse captured through the next frame; a frame without a hold frees it,
    // so a scene, a pause or a frozen player that stops holding lets the cursor go.
    void hold() { held_ = true; kept_ = true; }
    // The player's wish outlives a stretch without a hold (a cutscene hiding the rig, the
    // next level loading) until he frees the mouse himself: Escape, focus loss, a pause.
    void release() { kept_ = false; }
    bool kept() const { return supported_ && kept_; }
    // Held in the previous frame (and supported): the state for the whole of this frame.
    bool captured() const { return captured_; }

    // Relative motion of the captured mouse, in screen pixels, y down.
    void motion(Vec2 d) {
        delta_ = delta_ + d;
        travel_ = travel_ + d;
    }
    Vec2 delta() const { return delta_; }    // this frame's
    Vec2 travel() const { return travel_; }  // all motion so far: a position only motion moves

    // The window lost the focus this frame.
    void focusLost() {
        focusLost_ = true;
        kept_ = false;
    }
    bool lostFocus() const { return focusLost_; }

    // Called by Input::beginFrame: the last frame's hold becomes the state.
    void beginFrame() {
        captured_ = supported_ && held_;
        held_ = false;
        delta_ = {};
        focusLost_ = false;
    }

private:
    bool supported_ = false;
    bool held_ = false;
    bool kept_ = false;
    bool captured_ = false;
    bool focusLost_ = false;
    Vec2 delta_, travel_;
};

} // namespace vorgo
