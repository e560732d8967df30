// Small scenes for the player rig's tests: a floor, the rig with its mover, sound source,
// controller, look and floor probe, and a one-second clip for every sound name it uses.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/character_controller.h"
#include "game/player/FirstPersonController.h"
#include "tests/support/harness.h"

namespace vorgo::testing {

using Json = nlohmann::json;

// A component entry: its type and fields.
inline Json with(const std::string& type, Json fields = Json::object()) {
    // The type goes in first, so a field that is itself called "type" replaces it.
    Json c = {{"type", type}};
    for (auto& [k, v] : fields.items()) c[k] = v;
    return c;
}

// The keys of extra are copied over the entry whole: a "components" or "children" array is taken
// as given, and a "name" in it replaces the argument.
inline Json object(const std::string& name, Json extra = Json::object()) {
    Json o = {{"name", name}};
    for (auto& [k, v] : extra.items()) o[k] = v;
    return o;
}

// pos is the box's centre, not its corner: floorBox() puts a box 1 m high at y = -0.5 to bring its
// top to 0. The components in more follow the collider in the order given.
inline Json box(const std::string& name, const std::string& tag, Vec3 pos, Vec3 size, Json more = Json::array()) {
    Json comps = {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}};
    for (auto& c : more) comps.push_back(c);
    return object(name, {{"tag", tag}, {"position", {pos.x, pos.y, pos.z}}, {"components", comps}});
}

// A 40 m square floor whose top is at y = 0.
inline Json floorBox(const std::string& tag = "WoodFloor") { return box("Floor", tag, {0, -0.5f, 0}, {40, 1, 40}); }

// The rig: capsule 1.8 high standing on y = 0 when its root is at y = 0.9 (+ a small gap).
inline Json rig(Json controller = Json::object(), Vec3 pos = {0, 1, 0}) {
    // FloorScanner is a path, so it must match the root and child names used in the object built
    // below. The sound names must in turn be among those clipNames() makes.
    Json fpc = {{"type", "FirstPersonController"},
                {"PcControls", true},
                {"m_WalkSpeed", 3},
                {"m_StepInterval", 1},
                {"FloorScanner", "FPSController/Probe"},
                {"m_FootstepSounds", {"wood_a", "wood_b", "wood_c"}},
                {"m_GrassStep", {"grass_a", "grass_b"}},
                {"m_StoneStep", {"stone_a", "stone_b"}},
                {"m_GroundStep", {"ground_a", "ground_b"}},
                {"m_JumpSound", "jump_wood"}, {"m_JumpSoundGrass", "jump_grass"},
                {"m_JumpSoundStone", "jump_stone"}, {"m_JumpSoundGround", "jump_ground"},
                {"m_LandSound", "land_wood"}, {"m_LandSoundGrass", "land_grass"},
                {"m_LandSoundStone", "land_stone"}, {"m_LandSoundGround", "land_ground"}};
    // The caller's fields go in last and replace defaults of the same name: passing m_WalkSpeed 5
    // changes the speed and leaves the rest. An array such as m_FootstepSounds is replaced whole,
    // not extended.
    for (auto& [k, v] : controller.items()) fpc[k] = v;
    // With the default pos the root starts at y = 1 and the capsule's foot at 1 - 0.9 = 0.1, so
    // the rig drops onto the floor before it stands. Standing, FirstPersonCharacter is at 0.9 +
    // 0.7 = 1.6.
    return object("FPSController",
                  {{"tag", "Player"},
                   {"position", {pos.x, pos.y, pos.z}},
                   {"components",
                    {{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}},
                     {{"type", "AudioSource"}, {"playOnAwake", false}},
                     fpc,
                     {{"type", "ForCamRotate"}, {"_mouseSensivity", 100}}}},
                   {"children",
                    {object("FirstPersonCharacter",
                            {{"position", {0, 0.7, 0}}, {"children", {object("Camera", {{"tag", "MainCamera"}})}}}),
                     object("Probe", {{"components", {{{"type", "FloorScanner"}, {"Range", 1.5}}}}})}}});
}

// The shared action button with the throw and put buttons, as the touch controls have them.
inline Json uiButton(const char* name) {
    return object(name, {{"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}}});
}

// Tests find the buttons by path, for example UI/InteractiveControls/ActionButton, so these names
// and their nesting must stay in step with those lookups.
inline Json interactiveControls() {
    Json panel = object("InteractiveControls", {{"components", {{{"type", "RectTransform"}}}},
                                                {"children", {uiButton("ActionButton"), uiButton("Throw"), uiButton("Put")}}});
    return object("UI", {{"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}}, {"children", {panel}}});
}

// objects must be an array. A braced list of several object() entries becomes one, because
// nlohmann reads a list as an object only when each element is a pair that starts with a string.
inline Json scene(Json objects) { return {{"objects", objects}}; }

// Four kinds with five names each make 20: wood gives wood_a, wood_b, wood_c, jump_wood and
// land_wood. A new sound name in rig() needs its match here to get a clip.
inline std::vector<std::string> clipNames() {
    std::vector<std::string> names;
    for (const char* kind : {"wood", "grass", "stone", "ground"}) {
        for (const char* v : {"_a", "_b", "_c"}) names.push_back(std::string(kind) + v);
        names.push_back(std::string("jump_") + kind);
        names.push_back(std::string("land_") + kind);
    }
    return names;
}

// One scene, loaded, with a one-second clip for each sound name of rig().
// `gameFiles` are copied from the game's own content folder first (its templates).
struct PlayerScene {
    // The order matters: extra documents, copied game files and clips are all in place before
    // h.load(0) reads the scene, so what it refers to can be found.
    explicit PlayerScene(Json sceneJson, const std::vector<std::string>& gameFiles = {},
                         const std::vector<std::pair<std::string, Json>>& files = {})
        : h({{"Level", std::move(sceneJson)}}) {
        for (auto& [path, doc] : files) h.content.write(path, doc.dump());
        for (const std::string& f : gameFiles) {
            // Binary mode copies the bytes without line-end conversion. If the path does not open,
            // nothing is read and an empty text is written under that name.
            std::ifstream in(defaultContentDir() / f, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            h.content.write(f, text.str());
        }
        if (AudioSystem* audio = h.world().services().audio) {
            Json clips = Json::array();
            for (auto& n : clipNames())
                clips.push_back({{"name", n}, {"length", 1.0}, {"layers", {{{"kind", "tone"}, {"freq", 220}}}}});
            audio->clips().loadRecipeText(Json{{"clips", clips}}.dump(), "test.json");
        }
        errors = h.load(0);
    }

    GameObject* find(const std::string& path) { return h.world().findPath(path); }
    // controller(), mover() and source() go through this without a null check, so they need a
    // scene with an object at the path FPSController.
    GameObject* player() { return find("FPSController"); }
    FirstPersonController* controller() { return player()->getComponent<FirstPersonController>(); }
    CharacterController* mover() { return player()->getComponent<CharacterController>(); }
    AudioSource* source() { return player()->getComponent<AudioSource>(); }
    Input& input() { return h.rt->input(); }
    void frames(int n) { h.frames(n); }
    void seconds(double s) { h.seconds(s); }
    // Steps the runtime once by hand. Input sent before the call is still there while the frame
    // runs, as beginFrame() comes after it; to feed events one per frame, send one and then call
    // this.
    void frame() {
        h.rt->frame(Harness::kDt);
        input().beginFrame();
    }

    Harness h;

    // What loading reported, empty on success. It is kept for the test to assert on, since gtest's
    // ASSERT macros cannot be used in a constructor.
    std::vector<std::string> errors;
};

} // namespace vorgo::testing
