/*
 * Turns the JSON of an animation clip into a checked Clip and evaluates its tracks at a given
 * time. parseClip() runs a ClipReader, which reads tracks, then events, then the length, because
 * the length must cover the last key and event. Problems are appended to the caller's error list
 * and reading goes on where it can; a single new error makes the result null. Track::sample()
 * relies on what the reader enforces: ascending times and `width` values per key.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace vorgo {

using Json = nlohmann::json;

// Clamps outside the keyed range and works from the two neighbouring keys inside it. Values lie
// flat, so key i starts at i * width: with width 3, key 2 occupies values[6] to values[8]. `out`
// must have room for `width` floats.
void Track::sample(float t, float* out) const {
    const size_t n = times.size();
    const size_t w = static_cast<size_t>(width);
    // A track without keys yields zeros, and the return keeps front() and back() below from being
    // called on an empty vector.
    if (n == 0) {
        std::fill_n(out, w, 0.0f);
        return;
    }
    // NaN compares false with every key: it would fall between none of them.
    if (t <= times.front() || std::isnan(t)) {
        std::copy_n(values.begin(), w, out);
        return;
    }
    // Past this test t lies strictly between the first and the last key, so there are at least two
    // keys and starting at hi = 1 stays in bounds.
    if (t >= times.back()) {
        std::copy_n(values.begin() + (n - 1) * w, w, out);
        return;
    }
    // The first key after t. Clips have a handful of keys, where a walk from the front
    // is cheaper than a binary search; the last key lies after t, so the walk ends.
    size_t hi = 1;
    if (n <= 16)
        while (times[hi] <= t) ++hi;
    else
        hi = std::upper_bound(times.begin(), times.end(), t) - times.begin();
    // A time exactly on a key belongs to that key: with keys at 0, 1 and 2 and t = 1, hi is 2 and
    // lo is 1.
    const size_t lo = hi - 1;
    // The earlier key holds until the next one is reached: false at 0 and true at 0.5 still gives
    // 0 at t = 0.4.
    if (stepped) {
        std::copy_n(values.begin() + lo * w, w, out);
        return;
    }
    const float span = times[hi] - times[lo];
    // Parsed keys ascend strictly, so their span is positive; the other branch avoids a division
    // by zero in a track filled by other means and takes the later key. With keys at 1 and 3, t =
    // 1.5 gives f = 0.25.
    const float f = span > 0 ? (t - times[lo]) / span : 1.0f;
    const float* a = values.data() + lo * w;
    const float* b = values.data() + hi * w;
    if (w == 3) { // positions, rotations, scales
        out[0] = lerp(a[0], b[0], f);
        out[1] = lerp(a[1], b[1], f);
        out[2] = lerp(a[2], b[2], f);
        return;
    }
    for (size_t i = 0; i < w; ++i)
        out[i] = lerp(a[i], b[i], f);
}

namespace {

// What a key value of a track has to look like.
enum class Shape { Number, Bool, List };

// Holds the context of one parse, so that the read methods only pass the location along. Those
// that fill a Track or ClipEvent return false after reporting a problem, and read() then drops the
// half-filled object.
class ClipReader {
  public:
    ClipReader(const std::string& file, LoadErrors& errors) : file_(file), errors_(errors) {}

    std::shared_ptr<const Clip> read(const Json& j, const std::string& where);

  private:
    void fail(const std::string& where, std::string reason) {
        errors_.push_back({file_, "", "", where, std::move(reason)});
    }
    bool readTrack(const Json& j, const std::string& where, Track& t);
    bool readProperty(const std::string& prop, const std::string& where, Track& t, Shape& shape);
    bool readEvent(const Json& j, const std::string& where, ClipEvent& e);

    // Both members are references, so the file name and the error list must outlive the reader;
    // parseClip() keeps it on the stack for one call.
    const std::string& file_;
    LoadErrors& errors_;
};

// Builds dotted locations for error messages. An empty `where` adds no leading dot, so the top
// level gives "tracks[0]" and a step down gives "tracks[0].keys[2]".
std::string at(const std::string& where, const std::string& what) {
    return where.empty() ? what : where + "." + what;
}
std::string at(const std::string& where, const std::string& what, size_t i) {
    return at(where, what) + "[" + std::to_string(i) + "]";
}

// Decides from the property name what the track drives, how its values are stored and which JSON
// shape its keys must have. It has to run before the keys are read, as readTrack() picks the check
// for each value by `shape`.
bool ClipReader::readProperty(const std::string& prop, const std::string& where, Track& t, Shape& shape) {
    if (prop == "position" || prop == "rotation" || prop == "scale") {
        t.kind = prop == "position"   ? TrackKind::Position
                 : prop == "rotation" ? TrackKind::Rotation
                                      : TrackKind::Scale;
        t.width = 3;
        shape = Shape::List;
        return true;
    }
    if (prop == "active") {
        t.kind = TrackKind::Active;
        t.stepped = true;
        shape = Shape::Bool;
        return true;
    }
    // Splits at the first dot, and both halves must be non-empty: "Light.intensity" passes,
    // ".intensity" and "Light." do not. Further dots stay in the field name.
    size_t dot = prop.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == prop.size()) {
        fail(where, "property '" + prop + "' is not position, rotation, scale, active or Component.field");
        return false;
    }
    t.kind = TrackKind::Property;
    t.component = prop.substr(0, dot);
    t.field = prop.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::instance().find(t.component);
    if (!type) {
        fail(where, "unknown component '" + t.component + "'");
        return false;
    }
    // Tested before the field lookup, so a registered component needs no field of this name to
    // have it keyed.
    if (t.field == "enabled") {
        t.stepped = true;
        shape = Shape::Bool;
        return true;
    }
    const FieldInfo* f = type->field(t.field);
    if (!f) {
        fail(where, "component " + t.component + " has no field '" + t.field + "'");
        return false;
    }
    const std::string& k = f->kind;
    if (k == FieldCodec<bool>::kind()) {
        t.stepped = true;
        shape = Shape::Bool;
    } else if (k == FieldCodec<float>::kind()) {
        shape = Shape::Number;
    } else if (k == FieldCodec<int>::kind() || k == "an enum value") {
        // The flag is only recorded here. sample() does not look at it and interpolates as usual:
        // keys 0 and 3 give 1.5 halfway.
        t.integer = true;
        shape = Shape::Number;
    } else if (k == FieldCodec<Vec2>::kind() || k == FieldCodec<Vec3>::kind() ||
               k == FieldCodec<Quat>::kind() || k == FieldCodec<Color>::kind()) {
        t.list = true;
        shape = Shape::List;
        t.width = 0; // taken from the first key
    } else {
        fail(where, "field '" + prop + "' (" + k + ") cannot be animated");
        return false;
    }
    return true;
}

// Collects as many problems as it can: a bad key or an unknown name clears `ok` and reading goes
// on. A missing property or key list ends it, since the keys cannot be checked without them.
bool ClipReader::readTrack(const Json& j, const std::string& where, Track& t) {
    if (!j.is_object()) {
        fail(where, "expected a track {\"path\", \"property\", \"keys\"}, got " + describeJson(j));
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "path" && it.key() != "property" && it.key() != "keys")
            fail(at(where, it.key()), "unknown track key"), ok = false;
    if (j.contains("path")) {
        if (j["path"].is_string())
            t.path = j["path"].get<std::string>();
        else
            fail(at(where, "path"), "expected a child path, got " + describeJson(j["path"])), ok = false;
        // "." is stored as the empty path, so both spellings name the animated object itself.
        if (t.path == ".") t.path.clear();
    }
    if (!j.contains("property") || !j["property"].is_string()) {
        fail(at(where, "property"), "a track needs a \"property\"");
        return false;
    }
    Shape shape = Shape::Number;
    if (!readProperty(j["property"].get<std::string>(), at(where, "property"), t, shape)) return false;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        fail(at(where, "keys"), "a track needs a non-empty list \"keys\" of [time, value]");
        return false;
    }
    const Json& keys = j["keys"];
    // An accepted key adds one time and `width` values, and one with a malformed value adds
    // neither, so the two vectors stay in step. A key with only a bad time is still stored, but
    // `ok` is false by then and the track is dropped.
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kw = at(where, "keys", i);
        const Json& k = keys[i];
        if (!k.is_array() || k.size() != 2 || !fitsFloat(k[0])) {
            fail(kw, "expected [time, value], got " + describeJson(k));
            ok = false;
            continue;
        }
        float time = k[0].get<float>();
        if (time < 0) fail(kw, "key times are not negative"), ok = false;
        // Compared with the last stored key, and equal times fail too: 0, 0.5, 0.5 is an error at
        // keys[2]. sample() needs this order for its search.
        if (!t.times.empty() && time <= t.times.back()) fail(kw, "key times must ascend"), ok = false;
        const Json& v = k[1];
        switch (shape) {
        case Shape::Bool:
            if (!v.is_boolean()) {
                fail(kw, "expected true or false, got " + describeJson(v));
                ok = false;
                continue;
            }
            t.values.push_back(v.get<bool>() ? 1.0f : 0.0f);
            break;
        case Shape::Number:
            if (!fitsFloat(v)) {
                fail(kw, "expected a number, got " + describeJson(v));
                ok = false;
                continue;
            }
            t.values.push_back(v.get<float>());
            break;
        case Shape::List: {
            // For a component field the first list of 2 to 4 entries fixes the width of the whole
            // track: after [1, 1, 1] a key of [1, 1, 1, 1] is rejected.
            if (t.width == 0 && v.is_array() && v.size() >= 2 && v.size() <= 4)
                t.width = static_cast<int>(v.size());
            bool good = v.is_array() && static_cast<int>(v.size()) == t.width &&
                        std::all_of(v.begin(), v.end(), [](const Json& x) { return fitsFloat(x); });
            if (!good) {
                fail(kw, "expected a list of " + (t.width ? std::to_string(t.width) : std::string("2 to 4")) +
                             " numbers, got " + describeJson(v));
                ok = false;
                continue;
            }
            for (const Json& x : v)
                t.values.push_back(x.get<float>());
            break;
        }
        }
        t.times.push_back(time);
    }
    return ok;
}

// Stops at the first problem, unlike readTrack(), so an event yields at most one error. The call
// is looked up in the type registry here, so a misspelt component or operation shows up on
// loading.
bool ClipReader::readEvent(const Json& j, const std::string& where, ClipEvent& e) {
    if (!j.is_object()) {
        fail(where, "expected an event {\"time\", \"call\", \"arg\"}, got " + describeJson(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "time" && it.key() != "call" && it.key() != "arg") {
            fail(at(where, it.key()), "unknown event key");
            return false;
        }
    if (!j.contains("time") || !fitsFloat(j["time"]) || j["time"].get<float>() < 0) {
        fail(at(where, "time"), "an event needs a \"time\" of 0 or more");
        return false;
    }
    e.time = j["time"].get<float>();
    if (!j.contains("call") || !j["call"].is_string()) {
        fail(at(where, "call"), "an event needs \"call\": \"Component.Operation\"");
        return false;
    }
    std::string call = j["call"].get<std::string>();
    size_t dot = call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
        fail(at(where, "call"), "call '" + call + "' is not of the form Component.Operation");
        return false;
    }
    e.component = call.substr(0, dot);
    e.op = call.substr(dot + 1);
    // An absent "arg" and an explicit null are stored alike, and the checks below read null as no
    // argument.
    e.arg = j.contains("arg") ? j["arg"] : Json();
    const TypeInfo* type = TypeRegistry::instance().find(e.component);
    if (!type) {
        fail(at(where, "call"), "unknown component '" + e.component + "'");
        return false;
    }
    const OpInfo* op = type->op(e.op);
    if (!op) {
        fail(at(where, "call"), "component " + e.component + " has no operation '" + e.op + "'");
        return false;
    }
    if (op->arg.empty() && !e.arg.is_null()) {
        fail(at(where, "arg"), "operation " + call + " takes no argument");
        return false;
    }
    if (!op->arg.empty()) {
        // An int needs a JSON integer, so 3 fits and 3.0 does not. An "object" argument is written
        // as a string.
        bool fits = (op->arg == "int" && e.arg.is_number_integer()) ||
                    (op->arg == "float" && fitsFloat(e.arg)) || (op->arg == "bool" && e.arg.is_boolean()) ||
                    ((op->arg == "string" || op->arg == "object") && e.arg.is_string());
        if (!fits) {
            fail(at(where, "arg"), "operation " + call + " needs " +
                                       (op->arg == "int" ? "an int" : "a " + op->arg) + " argument, got " +
                                       describeJson(e.arg));
            return false;
        }
    }
    return true;
}

std::shared_ptr<const Clip> ClipReader::read(const Json& j, const std::string& where) {
    if (!j.is_object()) {
        fail(where, "expected a clip {\"tracks\", \"events\"}, got " + describeJson(j));
        return nullptr;
    }
    // The list may already hold errors from other parts of a controller, so success is judged by
    // whether it grew, not by whether it is empty.
    size_t before = errors_.size();
    auto clip = std::make_shared<Clip>();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "tracks" && it.key() != "events")
            fail(at(where, it.key()), "unknown clip key");
    float last = 0;
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_array())
            fail(at(where, "tracks"), "expected a list, got " + describeJson(tracks));
        else
            for (size_t i = 0; i < tracks.size(); ++i) {
                Track t;
                if (!readTrack(tracks[i], at(where, "tracks", i), t)) continue;
                // back() is valid here: a track that was read without errors has at least one key.
                last = std::max(last, t.times.back());
                clip->tracks.push_back(std::move(t));
            }
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        if (!events.is_array())
            fail(at(where, "events"), "expected a list, got " + describeJson(events));
        else
            for (size_t i = 0; i < events.size(); ++i) {
                ClipEvent e;
                if (!readEvent(events[i], at(where, "events", i), e)) continue;
                last = std::max(last, e.time);
                clip->events.push_back(std::move(e));
            }
        // Events may be listed in any order. The stable sort keeps those with equal times in file
        // order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // A given length may extend the clip past its last key or event but not cut it short. With a
    // last key at 1 and an event at 1.5, a length of 2 is accepted and 1.2 is an error.
    clip->length = last;
    if (j.contains("length")) {
        const Json& l = j["length"];
        if (!fitsFloat(l) || l.get<float>() < last)
            fail(at(where, "length"), "expected a number no less than the last key or event (" +
                                          formatFloat(last) + "), got " + describeJson(l));
        else
            clip->length = l.get<float>();
    }
    if (errors_.size() != before) return nullptr;
    return clip;
}

} // namespace

std::shared_ptr<const Clip> parseClip(const Json& j, const std::string& file, const std::string& where,
                                      LoadErrors& errors) {
    ClipReader r(file, errors);
    return r.read(j, where);
}

} // namespace vorgo
