// Keys, the named axes "Horizontal" and "Vertical", the button "Jump", pointer events
// (mouse and touch, each with an id) and the captured mouse of a first-person view. The
// app feeds it between frames:
//   beginFrame(); keyDown/keyUp/pointer...; world.step(dt);
// so "went down this frame" means since the previous frame.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/cursor_capture.h"

namespace vorgo {

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Down;
    int id = 0;              // mouse is 0; fingers count from 1
    Vec2 position;           // screen pixels, top-left origin
};

class Input {
public:
    // Clears this frame's edges and pointer events; call before feeding a new frame.
    void beginFrame();

    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    // A value set here holds until set again; it overrides the keys of that axis.
    void setAxis(std::string_view axis, float value);
    void clearAxis(std::string_view axis);
    void pointer(const PointerEvent& e);

    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;
    bool anyKeyDown() const { return !pressed_.empty(); }
    // -1..1: a scripted value, or A/D, left/right (W/S, up/down for "Vertical").
    float getAxis(std::string_view axis) const;
    // "Jump" is Space.
    bool getButton(std::string_view button) const;
    bool getButtonDown(std::string_view button) const;
    bool getButtonUp(std::string_view button) const;

    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }
    // Pointers currently held, by id.
    const std::map<int, Vec2>& heldPointers() const { return held_; }

    // The mouse captured for looking; see cursor_capture.h.
    CursorCapture& cursor() { return cursor_; }
    const CursorCapture& cursor() const { return cursor_; }

    // Known key names, for checking scripts: "A".."Z", "0".."9", "Space", "LeftAlt", ...
    static bool isKeyName(std::string_view key);

private:
    std::string_view buttonKey(std::string_view button) const;

    std::set<std::string, std::less<>> down_, pressed_, released_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<PointerEvent> pointers_;
    std::map<int, Vec2> held_;
    CursorCapture cursor_;
};

} // namespace vorgo
