// An animation clip: keyed values over time and events at given times.
//
// Clip (JSON, a file or inline in a controller state):
//   {"length": 1.5,                                   optional; default: the last key or event
//    "tracks": [{"path": "Leaf", "property": "rotation", "keys": [[0, [0,0,0]], [1, [0,90,0]]]},
//               {"path": "Panel", "property": "active", "keys": [[0, false], [0.5, true]]},
//               {"path": "Lamp", "property": "Light.intensity", "keys": [[0, 0], [1, 2]]}],
//    "events": [{"time": 1.5, "call": "Door.DeactivateUse", "arg": 3}]}
// "path" is a child path from the animated object ("" or absent: the object itself).
// "property" is position, rotation (Euler degrees), scale (all local), active, or
// "Component.field" (a number, true/false, or a list of numbers such as a colour).
// Numbers interpolate linearly between keys; true/false hold from key to key.
// Events call a public operation on a component of the animated object.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/data/load_error.h"

namespace vorgo {

enum class TrackKind { Position, Rotation, Scale, Active, Property };

struct Track {
    static constexpr int kMaxWidth = 16;

    std::string path;
    TrackKind kind = TrackKind::Position;
    std::string component, field; // a Property track's "Component.field"
    int width = 1;                // numbers per key
    bool stepped = false;         // true/false keys: no interpolation
    bool integer = false;         // the field takes whole numbers
    bool list = false;            // the field takes a list of numbers
    std::vector<float> times;     // ascending
    std::vector<float> values;    // `width` per key

    // The value at time `t`: `width` numbers into `out`.
    void sample(float t, float* out) const;
};

struct ClipEvent {
    float time = 0;
    std::string component, op;
    nlohmann::json arg; // null: none
};

struct Clip {
    float length = 0;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events; // by time
};

// Reads a clip; problems go to `errors` with `file` and a location under `where`.
std::shared_ptr<const Clip> parseClip(const nlohmann::json& j, const std::string& file,
                                      const std::string& where, LoadErrors& errors);

} // namespace vorgo
