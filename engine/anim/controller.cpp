/*
 * Loads an animation controller from JSON and resolves its names, so that transitions refer to
 * states and conditions to parameters by index. loadController() reads the file and hands over to
 * parseController(), which lets a ControllerReader fill a Controller and returns it only if no
 * error was recorded. The reader works in a fixed order: parameters, state names, state bodies,
 * any-state transitions, default, since later steps look up names stored by earlier ones. Clips go
 * through parseClip() into the same error list.
 */
#include "engine/anim/controller.h"

#include <map>

#include "engine/core/reflect.h"
#include "engine/data/json_file.h"

namespace vorgo {

using Json = nlohmann::json;

// Condition::param stores the index returned here, so the vector must not be reordered once
// conditions have been read.
int Controller::parameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns the first match. It is also used while states are still being added, to detect a
// repeated name.
int Controller::state(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

std::string at(const std::string& where, const std::string& what) {
    return where.empty() ? what : where + "." + what;
}
std::string at(const std::string& where, const std::string& what, size_t i) {
    return at(where, what) + "[" + std::to_string(i) + "]";
}

// Fills a Controller that the caller owns. The methods report a problem and carry on where they
// can, so the object may be incomplete afterwards; parseController() discards it when there are
// errors.
class ControllerReader {
  public:
    ControllerReader(const std::string& file, const std::filesystem::path& dir, LoadErrors& errors)
        : file_(file), dir_(dir), errors_(errors) {}

    void read(const Json& j, Controller& c);

  private:
    void fail(const std::string& where, std::string reason) {
        errors_.push_back({file_, "", "", where, std::move(reason)});
    }
    void readParameters(const Json& j, Controller& c);
    void readState(const Json& j, const std::string& where, const Controller& c, AnimState& s);
    std::shared_ptr<const Clip> readClip(const Json& j, const std::string& where);
    void readTransitions(const Json& j, const std::string& where, const Controller& c,
                         std::vector<Transition>& out, bool any);
    bool readCondition(const Json& j, const std::string& where, const Controller& c, Condition& out);

    // References to the caller's arguments, which must outlive the reader.
    const std::string& file_;
    const std::filesystem::path& dir_;
    LoadErrors& errors_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_; // clip files read once per controller
};

// Adds one Parameter per entry. An entry with an unknown type is skipped, so conditions that name
// it report a missing parameter as well.
void ControllerReader::readParameters(const Json& j, Controller& c) {
    if (!j.is_object()) {
        fail("parameters", "expected an object of name: type, got " + describeJson(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string where = "parameters." + it.key();
        const Json& v = it.value();
        // Both forms end in a pointer to the type value: "bool" points at v itself, {"type":
        // "bool"} at its member. Null, or a value that is not a string, becomes an empty type name
        // and ends in the error below.
        const Json* type = v.is_string() ? &v : (v.is_object() && v.contains("type")) ? &v["type"] : nullptr;
        Parameter p;
        p.name = it.key();
        std::string t = type && type->is_string() ? type->get<std::string>() : "";
        if (t == "trigger")
            p.type = ParamType::Trigger;
        else if (t == "bool")
            p.type = ParamType::Bool;
        else if (t == "float")
            p.type = ParamType::Float;
        else {
            fail(where, "expected \"trigger\", \"bool\" or \"float\" (or {\"type\", \"default\"}), got " +
                            describeJson(v));
            continue;
        }
        if (v.is_object()) {
            for (auto k = v.begin(); k != v.end(); ++k)
                if (k.key() != "type" && k.key() != "default")
                    fail(at(where, k.key()), "unknown parameter key");
            // A default must match the type, and a trigger takes none. After a bad default the
            // parameter is still added, which spares the conditions using it a follow-up error.
            if (v.contains("default")) {
                const Json& d = v["default"];
                if (p.type == ParamType::Float && fitsFloat(d))
                    p.initial = d.get<float>();
                else if (p.type == ParamType::Bool && d.is_boolean())
                    p.initial = d.get<bool>() ? 1.0f : 0.0f;
                else
                    fail(at(where, "default"), "does not fit a " + t + " parameter: " + describeJson(d));
            }
        }
        c.parameters.push_back(std::move(p));
    }
}

// An inline clip is parsed under the controller's own file name and location. A string is the path
// of a clip file, and states naming the same path share one Clip.
std::shared_ptr<const Clip> ControllerReader::readClip(const Json& j, const std::string& where) {
    if (j.is_object()) return parseClip(j, file_, where, errors_);
    if (!j.is_string()) {
        fail(where, "expected a clip file or a clip, got " + describeJson(j));
        return nullptr;
    }
    std::string path = j.get<std::string>();
    // The stored result may be null from a failed load. A second use then gets null without
    // repeating the errors, which is enough because the first use already made the controller
    // fail.
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::shared_ptr<const Clip> clip;
    // Tested before the path is joined to the content folder, so a refused path is never opened.
    if (!isContentPath(path)) {
        fail(where, "clip '" + path + "': paths are relative to the content folder and stay inside it");
    } else if (dir_.empty()) {
        fail(where, "clip '" + path + "': no content folder to read it from");
    } else {
        LoadError parseError;
        // Problems inside the clip file are reported under its own path with an empty location;
        // the message after the load adds the place in the controller that asked for it.
        if (auto data = readJsonFile(dir_ / path, path, parseError))
            clip = parseClip(*data, path, "", errors_);
        else
            errors_.push_back(parseError);
        if (!clip) fail(where, "clip '" + path + "' cannot be loaded");
    }
    clips_[path] = clip;
    return clip;
}

// Returns false at the first problem, and readTransitions() then drops the whole transition. The
// parameters must already be in `c`, as the condition stores an index and its type is checked.
bool ControllerReader::readCondition(const Json& j, const std::string& where, const Controller& c,
                                     Condition& out) {
    if (!j.is_object()) {
        fail(where, "expected a condition such as {\"trigger\": \"Do\"}, got " + describeJson(j));
        return false;
    }
    // Parallel arrays: kinds[i] is the key that goes with types[i]. The order matters, because the
    // key check below uses position 1 for bool and 2 for float.
    const char* kinds[] = {"trigger", "bool", "float"};
    const ParamType types[] = {ParamType::Trigger, ParamType::Bool, ParamType::Float};
    int kind = -1;
    // The first key found sets kind and a further one turns it to -2, where it stays: "trigger"
    // plus "bool" goes -1, 0, -2. No key leaves -1, so one test for a negative value catches both
    // cases.
    for (int i = 0; i < 3; ++i)
        if (j.contains(kinds[i])) kind = kind == -1 ? i : -2;
    if (kind < 0) {
        fail(where, "a condition names exactly one of \"trigger\", \"bool\" or \"float\"");
        return false;
    }
    const Json& name = j[kinds[kind]];
    if (!name.is_string()) {
        fail(at(where, kinds[kind]), "expected a parameter name, got " + describeJson(name));
        return false;
    }
    out.param = c.parameter(name.get<std::string>());
    if (out.param < 0) {
        fail(at(where, kinds[kind]), "no parameter '" + name.get<std::string>() + "'");
        return false;
    }
    if (c.parameters[out.param].type != types[kind]) {
        fail(at(where, kinds[kind]), "parameter '" + name.get<std::string>() + "' is not a " + kinds[kind]);
        return false;
    }
    // The extra keys allowed depend on the kind: {"bool": "Walk", "is": false} passes, {"bool":
    // "Walk", "less": 1} is refused at "less".
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = it.key() == kinds[kind] || (kind == 1 && it.key() == "is") ||
                     (kind == 2 && (it.key() == "greater" || it.key() == "less"));
        if (!known) {
            fail(at(where, it.key()), "unknown condition key");
            return false;
        }
    }
    switch (types[kind]) {
    case ParamType::Trigger:
        out.test = Condition::Test::Trigger;
        break;
    case ParamType::Bool: {
        // Without "is" the condition tests for true, so {"bool": "Walk"} holds while Walk is set.
        bool is = true;
        if (j.contains("is")) {
            if (!j["is"].is_boolean()) {
                fail(at(where, "is"), "expected true or false, got " + describeJson(j["is"]));
                return false;
            }
            is = j["is"].get<bool>();
        }
        out.test = is ? Condition::Test::IsTrue : Condition::Test::IsFalse;
        break;
    }
    case ParamType::Float: {
        bool greater = j.contains("greater"), less = j.contains("less");
        // Equal means both keys or neither. Past this test exactly one is present, which the
        // lookup on the const object below needs.
        if (greater == less) {
            fail(where, "a float condition has one of \"greater\" or \"less\"");
            return false;
        }
        const Json& v = j[greater ? "greater" : "less"];
        if (!fitsFloat(v)) {
            fail(at(where, greater ? "greater" : "less"), "expected a number, got " + describeJson(v));
            return false;
        }
        out.test = greater ? Condition::Test::Greater : Condition::Test::Less;
        out.threshold = v.get<float>();
        break;
    }
    }
    return true;
}

// Reads the list of one state or, with `any`, the any-state list. Good entries are appended in
// file order; a faulty one is left out while the rest are still checked.
void ControllerReader::readTransitions(const Json& j, const std::string& where, const Controller& c,
                                       std::vector<Transition>& out, bool any) {
    if (!j.is_array()) {
        fail(where, "expected a list of transitions, got " + describeJson(j));
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        std::string w = where + "[" + std::to_string(i) + "]";
        const Json& t = j[i];
        if (!t.is_object()) {
            fail(w, "expected a transition {\"to\", \"when\", \"exitTime\"}, got " + describeJson(t));
            continue;
        }
        bool ok = true;
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it.key() != "to" && it.key() != "when" && it.key() != "exitTime" && it.key() != "toSelf")
                fail(at(w, it.key()), "unknown transition key"), ok = false;
        Transition tr;
        if (!t.contains("to") || !t["to"].is_string()) {
            fail(at(w, "to"), "a transition needs \"to\": a state name");
            continue;
        }
        // Resolved to an index right away, so the names of all states must already be in `c`;
        // read() sees to that with its first pass.
        tr.to = c.state(t["to"].get<std::string>());
        if (tr.to < 0) fail(at(w, "to"), "no state '" + t["to"].get<std::string>() + "'"), ok = false;
        if (t.contains("when")) {
            const Json& when = t["when"];
            if (!when.is_array()) {
                fail(at(w, "when"), "expected a list of conditions, got " + describeJson(when));
                ok = false;
            } else {
                // Goes on after a bad condition, so that the others are reported too.
                for (size_t k = 0; k < when.size(); ++k) {
                    Condition cond;
                    if (readCondition(when[k], at(w, "when", k), c, cond))
                        tr.when.push_back(cond);
                    else
                        ok = false;
                }
            }
        }
        if (t.contains("exitTime")) {
            const Json& e = t["exitTime"];
            // An exit time measures the clip of the state a transition belongs to, and the
            // any-state list belongs to no single state.
            if (any)
                fail(at(w, "exitTime"), "an any-state transition has no exit time"), ok = false;
            else if (!fitsFloat(e) || e.get<float>() < 0)
                fail(at(w, "exitTime"), "expected a number of 0 or more, got " + describeJson(e)), ok = false;
            else
                tr.exitTime = e.get<float>();
        }
        if (t.contains("toSelf")) {
            if (t["toSelf"].is_boolean())
                tr.toSelf = t["toSelf"].get<bool>();
            else
                fail(at(w, "toSelf"), "expected true or false, got " + describeJson(t["toSelf"])), ok = false;
        }
        // With neither conditions nor an exit time nothing would hold the transition back. The
        // test is for presence, so an "exitTime" of 0 counts. `ok` comes first to keep an entry
        // that already failed from getting this error too.
        if (ok && tr.when.empty() && !tr.exitTime) {
            fail(w, "a transition needs conditions (\"when\") or an \"exitTime\"");
            ok = false;
        }
        if (ok) out.push_back(std::move(tr));
    }
}

// Reads all but the name, which read() has already taken. Missing or bad values keep the defaults
// of AnimState: no clip, speed 1, no loop. `s` is an element of c.states, so no state may be added
// during the call: growing the vector would leave `s` dangling.
void ControllerReader::readState(const Json& j, const std::string& where, const Controller& c, AnimState& s) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "name" && k != "clip" && k != "speed" && k != "loop" && k != "transitions")
            fail(at(where, k), "unknown state key");
    }
    if (j.contains("clip")) s.clip = readClip(j["clip"], at(where, "clip"));
    if (j.contains("speed")) {
        if (fitsFloat(j["speed"]) && j["speed"].get<float>() >= 0)
            s.speed = j["speed"].get<float>();
        else
            fail(at(where, "speed"), "expected a number of 0 or more, got " + describeJson(j["speed"]));
    }
    if (j.contains("loop")) {
        if (j["loop"].is_boolean())
            s.loop = j["loop"].get<bool>();
        else
            fail(at(where, "loop"), "expected true or false, got " + describeJson(j["loop"]));
    }
    if (j.contains("transitions"))
        readTransitions(j["transitions"], at(where, "transitions"), c, s.transitions, false);
}

void ControllerReader::read(const Json& j, Controller& c) {
    if (!j.is_object()) {
        fail("", "a controller is an object with \"parameters\" and \"states\", got " + describeJson(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "parameters" && k != "states" && k != "default" && k != "anyState")
            fail(k, "unknown controller key");
    }
    // Comes before the states because readCondition() looks parameters up by name.
    if (j.contains("parameters")) readParameters(j["parameters"], c);
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        fail("states", "a controller needs a non-empty list \"states\"");
        return;
    }
    const Json& states = j["states"];
    // Names first: transitions may lead to states further down.
    for (size_t i = 0; i < states.size(); ++i) {
        AnimState s;
        const Json& sj = states[i];
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string() ||
            sj["name"].get<std::string>().empty())
            fail(at("", "states", i), "every state needs a non-empty \"name\"");
        else if (c.state(sj["name"].get<std::string>()) >= 0)
            fail(at("", "states", i), "a second state named '" + sj["name"].get<std::string>() + "'");
        else
            s.name = sj["name"].get<std::string>();
        // A faulty state is added too, with an empty name, so that c.states[i] still matches
        // states[i] in the second pass.
        c.states.push_back(std::move(s));
    }
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].is_object()) readState(states[i], at("", "states", i), c, c.states[i]);
    if (j.contains("anyState")) readTransitions(j["anyState"], "anyState", c, c.anyState, true);
    // Without "default" the index stays 0, the first state, which exists because an empty list was
    // refused above. A value that is not a string becomes -1 and shares the error for an unknown
    // name.
    if (j.contains("default")) {
        const Json& d = j["default"];
        int s = d.is_string() ? c.state(d.get<std::string>()) : -1;
        if (s < 0)
            fail("default", "expected the name of a state, got " + describeJson(d));
        else
            c.defaultState = s;
    }
}

} // namespace

// The reader writes straight into out.errors, so the result carries the reasons when the
// controller is null. `contentDir` may be empty as long as no state names a clip file.
ControllerLoad parseController(const Json& j, const std::string& file,
                               const std::filesystem::path& contentDir) {
    ControllerLoad out;
    auto c = std::make_shared<Controller>();
    c->file = file;
    ControllerReader r(file, contentDir, out.errors);
    r.read(j, *c);
    if (out.errors.empty()) out.controller = std::move(c);
    return out;
}

// A refused path or an unreadable file returns early with a null controller and one error. Errors
// name the file by the relative `path`, not by the joined one.
ControllerLoad loadController(const std::filesystem::path& contentDir, const std::string& path) {
    ControllerLoad out;
    if (!isContentPath(path)) {
        out.errors.push_back(
            {path, "", "", "", "controller paths are relative to the content folder and stay inside it"});
        return out;
    }
    LoadError parseError;
    auto data = readJsonFile(contentDir / path, path, parseError);
    if (!data) {
        out.errors.push_back(parseError);
        return out;
    }
    return parseController(*data, path, contentDir);
}

} // namespace vorgo
