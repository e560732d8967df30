/*
 * Loads scripted input and feeds it to the running game. load and parse both lead to parseChain,
 * which accepts a plain list or an object that goes on from another script; for the latter it
 * calls loadChain again, so a chain of files is read by recursion. parseEvents checks one file's
 * list and shifts its frames behind those of the script before. The result is a single list sorted
 * by frame, which apply searches for the current frame's events. Mistakes in a file make loading
 * fail with a message, while those found during play are only logged.
 */
#include "engine/app/input_script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/data/json_file.h"
#include "engine/ui/ui_system.h"

namespace vorgo {

using Json = nlohmann::json;

namespace {

// Counts files, the first included: a chain of 16 loads, and a 17th is refused.
constexpr size_t kMaxChain = 16; // scripts going on from one another

std::string chainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (const std::string& f : chain) out += f + " -> ";
    return out + last;
}

} // namespace

std::optional<InputScript> InputScript::load(const std::string& file, std::string& error) {
    std::vector<std::string> chain;
    return loadChain(file, chain, error);
}

// chain holds the files whose loading is still under way, from the first script down to the one
// that asked for this file. It serves both the circle test and the depth limit.
std::optional<InputScript> InputScript::loadChain(const std::string& file, std::vector<std::string>& chain,
                                                  std::string& error) {
    std::error_code ec;
    // The canonical path makes different spellings of one file compare equal, so "a.json" and
    // "x/../a.json" are caught as the same script. If it cannot be worked out, the name as given
    // is used.
    std::string key = std::filesystem::weakly_canonical(file, ec).string();
    if (ec) key = file;
    if (std::find(chain.begin(), chain.end(), key) != chain.end()) {
        error = "input script " + file + ": \"after\" goes round in a circle: " + chainText(chain, key);
        return std::nullopt;
    }
    if (chain.size() >= kMaxChain) {
        error = "input script " + file + ": more than " + std::to_string(kMaxChain) + " scripts going on from one another";
        return std::nullopt;
    }
    LoadError e;
    auto doc = readJsonFile(file, file, e);
    if (!doc) {
        error = "input script " + e.format();
        return std::nullopt;
    }
    chain.push_back(key);
    auto s = parseChain(*doc, file, chain, error);
    // Taken off on success and failure alike, so the chain again lists only the scripts still
    // waiting for this one.
    chain.pop_back();
    return s;
}

std::optional<InputScript> InputScript::parse(const Json& doc, const std::string& file, std::string& error) {
    std::vector<std::string> chain;
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(file, ec).string();
    // The document's own file starts the chain, so an "after" that leads back to it is found, just
    // as when it is loaded from disk.
    chain.push_back(ec ? file : key);
    return parseChain(doc, file, chain, error);
}

std::optional<InputScript> InputScript::parseChain(const Json& doc, const std::string& file, std::vector<std::string>& chain,
                                                   std::string& error) {
    // A plain list follows no other script, so its frames are used unshifted.
    if (doc.is_array()) return parseEvents(doc, file, 0, error);
    if (!doc.is_object()) {
        error = "input script " + file + ": expected a list of events, or {\"after\": SCRIPT, \"events\": [...]}";
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "after" && it.key() != "events") {
            error = "input script " + file + ": unknown key \"" + it.key() + "\" (a script has \"after\" and \"events\")";
            return std::nullopt;
        }
    // contains must be asked first: the const operator[] of the JSON library may not be used with
    // a missing key.
    if (!doc.contains("events") || !doc["events"].is_array()) {
        error = "input script " + file + ": \"events\" is the list of events";
        return std::nullopt;
    }
    // Stays empty without "after". Its lastFrame is then -1, which makes the offset below 0.
    InputScript before;
    if (doc.contains("after")) {
        if (!doc["after"].is_string() || doc["after"].get<std::string>().empty()) {
            error = "input script " + file + ": \"after\" names the script this one goes on from";
            return std::nullopt;
        }
        // Relative to the folder of this script, not the working directory: "after": "a.json" in
        // "scripts/b.json" means "scripts/a.json". An absolute path replaces the folder
        // altogether.
        std::filesystem::path other = std::filesystem::path(file).parent_path() / doc["after"].get<std::string>();
        auto prior = loadChain(other.string(), chain, error);
        if (!prior) return std::nullopt;
        before = std::move(*prior);
    }
    // If the script before ends on frame 40, the offset is 41 and this script's frame 5 becomes
    // 46. Every own event thus lies later than all the earlier ones, and the two sorted lists can
    // be joined without sorting again.
    auto own = parseEvents(doc["events"], file, before.lastFrame() + 1, error);
    if (!own) return std::nullopt;
    // The earlier script's events come first; within a frame the file order holds.
    before.events_.insert(before.events_.end(), own->events_.begin(), own->events_.end());
    before.file_ = file;
    return before;
}

std::optional<InputScript> InputScript::parseEvents(const Json& doc, const std::string& file, long offset,
                                                    std::string& error) {
    InputScript s;
    s.file_ = file;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& j = doc[i];
        // Returns nullopt itself, so each check can set the message and leave parseEvents in one
        // statement. The event number counts from 0.
        auto fail = [&](const std::string& why) {
            error = "input script " + file + ": event " + std::to_string(i) + ": " + why;
            return std::nullopt;
        };
        if (!j.is_object()) return fail("expected an object");
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 0)
            return fail("needs \"frame\", a whole number from 0");
        // Compared by subtraction, because adding the offset first could already overflow.
        if (j["frame"].get<long>() > std::numeric_limits<long>::max() - offset)
            return fail("\"frame\" is too large to go on from the script before");
        ScriptEvent ev;
        ev.frame = j["frame"].get<long>() + offset;
        // Kept from before the sorting, so that a message at run time still points to the event's
        // place in its file.
        ev.index = i;
        ev.file = file;
        // Returns the complaint instead of failing at once. It waits in bad until the branch has
        // made its own checks, so a wrong or absent value is reported ahead of an unknown key.
        auto allowOnly = [&](std::initializer_list<const char*> keys) -> std::optional<std::string> {
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool ok = it.key() == "frame";
                for (const char* k : keys) ok |= it.key() == k;
                if (!ok) return "unknown key \"" + it.key() + "\"";
            }
            return std::nullopt;
        };
        std::optional<std::string> bad;
        // The first of these keys found decides the kind. An event that has two, such as "axis"
        // and "key", goes to the axis branch, where "key" then counts as unknown.
        if (j.contains("axis")) {
            bad = allowOnly({"axis", "value"});
            if (!j["axis"].is_string()) return fail("\"axis\" is an axis name");
            if (!j.contains("value") || !fitsFloat(j["value"])) return fail("an axis event needs a number \"value\"");
            ev.kind = ScriptEvent::Kind::Axis;
            ev.name = j["axis"].get<std::string>();
            ev.value = j["value"].get<float>();
        } else if (j.contains("key")) {
            bad = allowOnly({"key", "down"});
            if (!j["key"].is_string() || !Input::isKeyName(j["key"].get<std::string>()))
                return fail("\"key\" is a key name such as \"E\", \"L\", \"Space\" or \"LeftAlt\"");
            if (!j.contains("down") || !j["down"].is_boolean()) return fail("a key event needs \"down\": true or false");
            ev.kind = ScriptEvent::Kind::Key;
            ev.name = j["key"].get<std::string>();
            ev.down = j["down"].get<bool>();
        } else if (j.contains("pointer")) {
            bad = allowOnly({"pointer", "id", "x", "y"});
            std::string k = j["pointer"].is_string() ? j["pointer"].get<std::string>() : "";
            if (k != "down" && k != "move" && k != "up") return fail("\"pointer\" is \"down\", \"move\" or \"up\"");
            if (!j.contains("x") || !fitsFloat(j["x"]) || !j.contains("y") || !fitsFloat(j["y"]))
                return fail("a pointer event needs numbers \"x\" and \"y\"");
            // The unsigned test comes before the signed ones because a value above the int64 range
            // would wrap when read as signed: 18446744073709551615 would come out as -1 and pass.
            if (j.contains("id") && (!j["id"].is_number_integer() || (j["id"].is_number_unsigned() && j["id"].get<uint64_t>() > INT32_MAX) ||
                                     j["id"].get<int64_t>() < INT32_MIN || j["id"].get<int64_t>() > INT32_MAX))
                return fail("\"id\" is a whole number");
            ev.kind = ScriptEvent::Kind::Pointer;
            ev.pointer.kind = k == "down" ? PointerEvent::Kind::Down : k == "move" ? PointerEvent::Kind::Move : PointerEvent::Kind::Up;
            // Without an "id" the pointer is number 0.
            ev.pointer.id = j.value("id", 0);
            ev.pointer.position = {j["x"].get<float>(), j["y"].get<float>()};
        } else if (j.contains("mouse")) {
            bad = allowOnly({"mouse"});
            const Json& m = j["mouse"];
            if (!m.is_array() || m.size() != 2 || !fitsFloat(m[0]) || !fitsFloat(m[1]))
                return fail("\"mouse\" is the motion [dx, dy] in pixels");
            ev.kind = ScriptEvent::Kind::Mouse;
            ev.motion = {m[0].get<float>(), m[1].get<float>()};
        } else if (j.contains("click")) {
            bad = allowOnly({"click"});
            if (!j["click"].is_string() || j["click"].get<std::string>().empty()) return fail("\"click\" is an object selector");
            ev.kind = ScriptEvent::Kind::Click;
            ev.name = j["click"].get<std::string>();
        } else if (j.contains("set")) {
            bad = allowOnly({"set", "value"});
            auto path = j["set"].is_string() ? parseValuePath(j["set"].get<std::string>()) : std::nullopt;
            if (!path) return fail("\"set\" is SELECTOR:WHAT, such as \"tag:Player:position\"");
            if (!j.contains("value")) return fail("a set event needs a \"value\"");
            ev.kind = ScriptEvent::Kind::Set;
            ev.path = *path;
            // Kept as raw JSON; whether it suits the field shows only when apply calls setValue.
            ev.data = j["value"];
        } else if (j.contains("call")) {
            bad = allowOnly({"call", "arg"});
            auto path = j["call"].is_string() ? parseValuePath(j["call"].get<std::string>()) : std::nullopt;
            // The dot separates component and operation, so a path without one cannot name a call.
            if (!path || path->what.find('.') == std::string::npos)
                return fail("\"call\" is SELECTOR:Component.Operation");
            ev.kind = ScriptEvent::Kind::Call;
            ev.path = *path;
            // A call without "arg" passes on JSON null.
            ev.data = j.contains("arg") ? j["arg"] : Json(nullptr);
        } else {
            return fail("an event has one of \"axis\", \"key\", \"pointer\", \"mouse\", \"click\", \"set\", \"call\"");
        }
        if (bad) return fail(*bad);
        s.events_.push_back(std::move(ev));
    }
    // Events may stand in any order in the file, but apply and lastFrame need them sorted by
    // frame. The sort must be stable: a key pressed and released within one frame has to keep that
    // order.
    std::stable_sort(s.events_.begin(), s.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return s;
}

// Relies on the sorting, which puts the latest event at the back. The -1 for an empty script makes
// "last frame + 1" come out as 0.
long InputScript::lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

// Keeps no position between calls; it finds the first event of the frame by binary search. Calling
// it twice for one frame therefore feeds the events twice, and the events of a frame it is not
// called for are left out.
void InputScript::apply(long frame, World& world, Input& input, UiSystem& ui) const {
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptEvent& e, long f) { return e.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) {
        const ScriptEvent& e = *it;
        // Logs and carries on, so one failed event does not hold back the others of the frame. It
        // names the event's own file, which in a chain may differ from the script that was loaded,
        // and the shifted frame number.
        auto report = [&](const std::string& why) {
            world.log().diag("input script " + e.file + ": event " + std::to_string(e.index) + " (frame " +
                             std::to_string(e.frame) + "): " + why);
        };
        switch (e.kind) {
        case ScriptEvent::Kind::Axis: input.setAxis(e.name, e.value); break;
        case ScriptEvent::Kind::Key: e.down ? input.keyDown(e.name) : input.keyUp(e.name); break;
        case ScriptEvent::Kind::Pointer: input.pointer(e.pointer); break;
        case ScriptEvent::Kind::Mouse:
            // Only a captured mouse reports motion.
            if (input.cursor().captured()) input.cursor().motion(e.motion);
            break;
        case ScriptEvent::Kind::Click: {
            // The selector is resolved only now, so the object need not exist until the event's
            // frame, and earlier events of the same frame have already taken effect.
            GameObject* o = selectObject(world, e.name);
            if (!o) report("no object matches '" + e.name + "'");
            else if (!ui.click(*o)) report("'" + e.name + "' is not a button that can be clicked now");
            break;
        }
        case ScriptEvent::Kind::Set:
            // setValue and callOperation hand back a message only when something went wrong.
            if (auto err = setValue(world, e.path, e.data)) report(*err);
            break;
        case ScriptEvent::Kind::Call:
            if (auto err = callOperation(world, e.path, e.data)) report(*err);
            break;
        }
    }
}

} // namespace vorgo
