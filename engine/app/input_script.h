// Scripted input: a JSON list of events by frame number (frame 0 is the first frame of
// the start scene). Each event happens before the world steps that frame.
//   {"frame": 0, "axis": "Vertical", "value": 1.0}         holds until set again
//   {"frame": 10, "key": "E", "down": true}
//   {"frame": 12, "pointer": "down", "id": 0, "x": 100, "y": 200}   down, move or up
//   {"frame": 14, "mouse": [40, -10]}   motion of the captured mouse, screen pixels, y down;
//                                       nothing while the mouse is free (always, headless)
//   {"frame": 13, "click": "UI/Menu/NewGame"}
//   {"frame": 1, "set": "tag:Player:position", "value": [0, 1, 5]}
//   {"frame": 2, "call": "tag:GameManager:GameManager.newGame", "arg": 3}   arg optional
// A script that goes on from where another one ends is an object instead of a list:
//   {"after": "to-the-garage.json", "events": [...]}
// "after" names the other script, relative to this file's folder; this script's frames
// count from the frame after the other's last event (frame 0 is that frame). Scripts
// may go on from one another up to 16 deep, and never round in a circle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/selector.h"
#include "engine/input/input.h"

namespace vorgo {

class UiSystem;

struct ScriptEvent {
    enum class Kind { Axis, Key, Pointer, Mouse, Click, Set, Call } kind = Kind::Key;
    long frame = 0;
    std::string name;        // axis, key, click selector
    float value = 0;         // axis value
    bool down = false;       // key
    PointerEvent pointer;
    Vec2 motion;             // mouse
    ValuePath path;          // set, call
    nlohmann::json data;     // set value, call argument
    size_t index = 0;        // position in its file, for messages
    std::string file;        // the script file it comes from
};

class InputScript {
public:
    // Reads and checks a script; on error returns nullopt with a message naming the file and event.
    static std::optional<InputScript> parse(const nlohmann::json& doc, const std::string& file, std::string& error);
    static std::optional<InputScript> load(const std::string& file, std::string& error);

    // Feeds this frame's events. Problems at run time (a selector that finds nothing) go to diagnostics.
    void apply(long frame, World& world, Input& input, UiSystem& ui) const;
    long lastFrame() const;
    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    static std::optional<InputScript> parseChain(const nlohmann::json& doc, const std::string& file,
                                                 std::vector<std::string>& chain, std::string& error);
    static std::optional<InputScript> loadChain(const std::string& file, std::vector<std::string>& chain,
                                                std::string& error);
    static std::optional<InputScript> parseEvents(const nlohmann::json& list, const std::string& file, long offset,
                                                  std::string& error);

    std::string file_;
    std::vector<ScriptEvent> events_;  // sorted by frame, stable
};

} // namespace vorgo
