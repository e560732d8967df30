/*
 * Turns raw key and pointer events into queries for the current frame. down_, axes_ and held_
 * carry over between frames, while pressed_, released_ and pointers_ hold one frame's events and
 * are emptied by beginFrame(), which therefore has to run before new events are fed in. Buttons
 * are mapped to a key by buttonKey() and then answered by the key queries.
 */
#include "engine/input/input.h"

#include <array>

namespace vorgo {

void Input::beginFrame() {
    pressed_.clear();
    released_.clear();
    pointers_.clear();
    cursor_.beginFrame();
}

void Input::keyDown(std::string_view key) {
    // insert() tells whether the key was new, so a repeated keyDown() for a key already held gives
    // no second press edge.
    if (down_.insert(std::string(key)).second) pressed_.insert(std::string(key));
    // Escape frees the mouse whoever reads the keys this frame (a cutscene may hide the rig).
    if (key == "Escape") cursor_.release();
}

void Input::keyUp(std::string_view key) {
    auto it = down_.find(key);
    // A release without a matching press is dropped. A key pressed and released within one frame
    // is in both pressed_ and released_, though getKey() is already false.
    if (it == down_.end()) return;
    down_.erase(it);
    released_.insert(std::string(key));
}

void Input::setAxis(std::string_view axis, float value) { axes_[std::string(axis)] = clamp(value, -1.0f, 1.0f); }

void Input::clearAxis(std::string_view axis) {
    auto it = axes_.find(axis);
    if (it != axes_.end()) axes_.erase(it);
}

void Input::pointer(const PointerEvent& e) {
    pointers_.push_back(e);
    if (e.kind == PointerEvent::Kind::Up)
        held_.erase(e.id);
    else
        held_[e.id] = e.position;
}

bool Input::getKey(std::string_view key) const { return down_.count(key) > 0; }
bool Input::getKeyDown(std::string_view key) const { return pressed_.count(key) > 0; }
bool Input::getKeyUp(std::string_view key) const { return released_.count(key) > 0; }

float Input::getAxis(std::string_view axis) const {
    // A set value wins even when it is 0, until clearAxis() hands the axis back to the keys. From
    // keys, D with Right still gives 1, and D with Left gives 0.
    if (auto it = axes_.find(axis); it != axes_.end()) return it->second;
    float v = 0;
    if (axis == "Horizontal") {
        if (getKey("D") || getKey("Right")) v += 1;
        if (getKey("A") || getKey("Left")) v -= 1;
    } else if (axis == "Vertical") {
        if (getKey("W") || getKey("Up")) v += 1;
        if (getKey("S") || getKey("Down")) v -= 1;
    }
    return v;
}

std::string_view Input::buttonKey(std::string_view button) const {
    if (button == "Jump") return "Space";
    return button;
}

bool Input::getButton(std::string_view b) const { return getKey(buttonKey(b)); }
bool Input::getButtonDown(std::string_view b) const { return getKeyDown(buttonKey(b)); }
bool Input::getButtonUp(std::string_view b) const { return getKeyUp(buttonKey(b)); }

bool Input::isKeyName(std::string_view key) {
    if (key.size() == 1) {
        char c = key[0];
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    static const std::array<std::string_view, 28> named = {
        "Space", "Return", "Escape", "Tab", "Backspace", "LeftAlt", "RightAlt", "LeftShift", "RightShift",
        "LeftCtrl", "RightCtrl", "Up", "Down", "Left", "Right", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
        "F8", "F9", "F10", "F11", "F12", "Delete"};
    for (auto n : named)
        if (n == key) return true;
    return false;
}

} // namespace vorgo
