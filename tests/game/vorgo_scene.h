// Small scenes with Vorgo for the antagonist tests: a floor for the navigation and the
// physics, waypoints, a player rig with a collider, the music and a game manager, and a
// Vorgo with agent, body, brain, trigger volume, sight and alarm sound.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "game/antagonist/AICharacterControl.h"
#include "tests/support/harness.h"

namespace vorgo::testing {

using Json = nlohmann::json;

inline Json v3(Vec3 p) {
    return Json::array({p.x, p.y, p.z});
}

inline Json component(const std::string& type, Json settings = Json::object()) {
    settings["type"] = type;
    return settings;
}

// Level geometry: solid for the physics, and so baked into the navigation mesh.
inline Json block(const std::string& name, Vec3 at, Vec3 size, int layer = 0) {
    return {{"name", name},
            {"position", v3(at)},
            {"layer", layer},
            {"components", {component("BoxCollider", {{"size", v3(size)}})}}};
}

// A 40 m floor, its top at y = 0.
inline Json floorBlock() {
    return block("Floor", {0, -0.5f, 0}, {40, 1, 40});
}

// Waypoints are trigger volumes on the "Ignore Raycast" layer, out of the sight's way.
inline Json waypoint(const std::string& name, Vec3 at, bool active = false) {
    return {{"name", name},
            {"tag", "Waypoint"},
            {"layer", 2},
            {"active", active},
            {"position", v3(at)},
            {"components", {component("SphereCollider", {{"isTrigger", true}, {"radius", 0.5}})}}};
}

inline Json playerRig(Vec3 at, Json extra = Json::array()) {
    // The capsule mover, as the real rig has: not level geometry for the bake.
    Json comps = {
        component("CharacterController", {{"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}}),
        component("Inventory")};
    for (auto& c : extra)
        comps.push_back(c);
    return {{"name", "FPSController"}, {"tag", "Player"}, {"position", v3(at)}, {"components", comps}};
}

inline Json music(const std::string& name, bool active) {
    return {{"name", name},
            {"active", active},
            {"components",
             {component("AudioSource", {{"clip", "track"}, {"loop", true}}),
              component("VolumeControler", {{"Volume", 0.8}})}}};
}

inline Json gameManager(Json extra = Json::array()) {
    Json comps = {component("GameManager"), component("SaveWorldCondition")};
    for (auto& c : extra)
        comps.push_back(c);
    return {{"name", "GameManager"}, {"tag", "GameManager"}, {"components", comps}};
}

// The animation parameters of the brain and the body, with a state per trigger.
inline Json vorgoController() {
    Json params = {{"Forward", "float"}, {"Turn", "float"}, {"OnGround", "bool"}};
    Json states = {{{"name", "Idle"}}};
    Json any = Json::array();
    for (const char* t : {"BatHit", "Kill0", "Kill1", "Kill2", "Kill3", "Kill4"}) {
        params[t] = "trigger";
        states.push_back({{"name", t}});
        any.push_back({{"to", t}, {"when", {{{"trigger", t}}}}});
    }
    return {{"parameters", params}, {"states", states}, {"anyState", any}};
}

// Brain settings for a full Vorgo: route, sight, alarm and music.
inline Json vorgoBrain(std::vector<std::string> waypoints, Json extra = Json::object(),
                       const std::string& name = "AIThirdPersonController") {
    Json b = {{"Waypoints", waypoints},
              {"View", name + "/Sight"},
              {"AlarmSound", name + "/Alarm"},
              {"LevelMusic", "LevelMusic"},
              {"ChaseMusic", "ChaseMusic"},
              {"ChaseDistance", 10},
              {"FastestSpeed", 3},
              {"ChaseSpeed", 5}};
    b.update(extra);
    return b;
}

inline Json antagonist(Json brain, Vec3 at = {}, Json agent = Json::object(),
                       const std::string& name = "AIThirdPersonController") {
    Json a = {{"speed", 2}, {"stoppingDistance", 0.1}};
    a.update(agent);
    return {{"name", name},
            {"tag", "Enemy"},
            {"position", v3(at)},
            {"components",
             {component("NavMeshAgent", a), component("ThirdPersonCharacter"),
              component("AICharacterControl", brain),
              component("SphereCollider", {{"isTrigger", true}, {"radius", 0.6}, {"center", {0, 0.9, 0}}}),
              component("Animator", {{"controller", vorgoController()}})}},
            {"children",
             {{{"name", "Sight"},
               {"position", {0, 1.2, 0}},
               {"components",
                {component("EnemyVision", {{"Enemy", name}, {"Range", 30}, {"IgnoreRaycast", {2}}})}}},
              {{"name", "Alarm"},
               {"active", false},
               {"components", {component("AudioSource", {{"loop", true}})}}}}}};
}

inline Json scene(Json objects) {
    return {{"objects", objects}};
}

struct VorgoWorld : Harness {
    explicit VorgoWorld(const std::vector<std::pair<std::string, nlohmann::json>>& scenes) : Harness(scenes) {
        // A minute of silence for the music.
        rt->audio().clips().add(
            std::make_unique<AudioClip>("track", 1, std::vector<float>(size_t(60 * kMixRate))));
    }

    GameObject* at(const std::string& path) { return world().findPath(path); }
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    GameObject* vorgoObject() { return world().find("AIThirdPersonController", true); }
    AICharacterControl& brain() { return *vorgoObject()->getComponent<AICharacterControl>(); }
    GameObject* player() { return world().find("FPSController", true); }
    std::string targetName() {
        GameObject* t = brain().target.get();
        return t ? t->name() : "";
    }
    // A collider of the object at `path` (added if it has none), as the physics hands it over.
    Collider& collider(const std::string& path) {
        GameObject* o = at(path);
        Collider* c = o->getComponent<Collider>();
        return c ? *c : *o->addComponent<Collider>();
    }
    // The object at `path` meets the trigger volume of the object at `volume`.
    void touch(const std::string& volume, const std::string& path) {
        Collider& c = collider(path);
        for (auto& comp : at(volume)->components())
            comp->onTriggerEnter(c);
    }
    void untouch(const std::string& volume, const std::string& path) {
        Collider& c = collider(path);
        for (auto& comp : at(volume)->components())
            comp->onTriggerExit(c);
    }
    // A field of a component as the command line prints it.
    Json field(const std::string& path, const std::string& type, const std::string& name) {
        Component* c = at(path)->getComponentByTypeName(type);
        auto v = c ? getField(*c, name) : std::nullopt;
        return v ? *v : Json();
    }
};

} // namespace vorgo::testing
