// An animation controller: parameters, states with clips, and the transitions between
// them. Read from data; shared by every Animator that uses it.
//
// Controller file (content/anim/*.json):
//   {"parameters": {"Open": "trigger", "Walk": "bool", "Forward": {"type": "float", "default": 0}},
//    "default": "Closed",                                  optional; default: the first state
//    "states": [{"name": "Closed"},
//               {"name": "Open", "clip": "anim/door_open.clip.json" | {CLIP}, "speed": 1, "loop": false,
//                "transitions": [TRANSITION, ...]}],
//    "anyState": [TRANSITION, ...]}                        checked before the current state's
//   TRANSITION: {"to": "End", "when": [CONDITION, ...], "exitTime": 1, "toSelf": false}
//   CONDITION:  {"trigger": "Do"} | {"bool": "Walk", "is": true} |
//               {"float": "Forward", "greater": 0.1} | {"float": "Forward", "less": 0.1}
// A transition fires when all its conditions hold and, with "exitTime", once the state
// has played that fraction of its clip (1: the end). Triggers it tests are used up.
// "toSelf" lets an any-state transition restart the state it is in.
// Clip paths are relative to the content folder; CLIP is described in clip.h.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/data/load_error.h"

namespace vorgo {

enum class ParamType { Trigger, Bool, Float };

struct Parameter {
    std::string name;
    ParamType type = ParamType::Trigger;
    float initial = 0; // bools and triggers as 0 or 1
};

struct Condition {
    enum class Test { Trigger, IsTrue, IsFalse, Greater, Less };
    int param = 0;
    Test test = Test::Trigger;
    float threshold = 0;
};

struct Transition {
    int to = 0;
    std::vector<Condition> when;
    std::optional<float> exitTime;
    bool toSelf = false;
};

struct AnimState {
    std::string name;
    std::shared_ptr<const Clip> clip; // may be empty: a state that keys nothing
    float speed = 1;
    bool loop = false;
    std::vector<Transition> transitions;

    float length() const { return clip ? clip->length : 0.0f; }
};

struct Controller {
    std::string file; // empty for one written inline
    std::vector<Parameter> parameters;
    std::vector<AnimState> states;
    std::vector<Transition> anyState;
    int defaultState = 0;

    int parameter(std::string_view name) const; // -1 if none
    int state(std::string_view name) const;     // -1 if none
};

using ControllerRef = std::shared_ptr<const Controller>;

struct ControllerLoad {
    ControllerRef controller; // null when there are errors
    LoadErrors errors;
};

// Reads a controller from JSON; `file` names it in errors, clip files are read from
// `contentDir`.
ControllerLoad parseController(const nlohmann::json& j, const std::string& file,
                               const std::filesystem::path& contentDir);
// Reads content/<path>.
ControllerLoad loadController(const std::filesystem::path& contentDir, const std::string& path);

} // namespace vorgo
