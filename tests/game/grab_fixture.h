// Scenes for grabbing and throwing: the rig with its look-at ray, its anchors and the
// interactive controls; loose crates floating in front of the view (gravity off until
// they are let go); templates written by the test.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/player/ForCamRotate.h"
#include "game/player/PlayerViewRay.h"
#include "player_fixture.h"

namespace vorgo::testing {

// The rig looks along +z from about 1.6 m up. Anchors under the view: grab 0.9 m ahead,
// throw 0.7 m ahead, drop 1.1 m ahead and lower; a "ThrowSound" child on the root.
inline Json grabRig(Json ray = Json::object()) {
    Json r = rig();
    Json pvr = {{"type", "PlayerViewRay"}, {"Ray", "FPSController/FirstPersonCharacter"}, {"Hints", {"HurtHand"}}};
    for (auto& [k, v] : ray.items()) pvr[k] = v;
    r["components"].push_back(pvr);
    r["components"].push_back({{"type", "Inventory"}});
    Json& view = r["children"][0];
    view["children"].push_back(object("GrabPoint", {{"tag", "GrabPoint"}, {"position", {0, -0.25, 0.9}}}));
    view["children"].push_back(object("ThrowPoint", {{"tag", "ThrowPoint"}, {"position", {0, 0, 0.7}}}));
    view["children"].push_back(object("DropPoint", {{"tag", "DropPoint"}, {"position", {0, -0.4, 1.1}}}));
    r["children"].push_back(object("ThrowSound"));
    return r;
}

// A loose crate 0.4 m across, with a "GrabSound" child.
inline Json crate(const std::string& name, Vec3 at, float mass = 1, Json thrown = nullptr) {
    Json comps = {{{"type", "BoxCollider"}, {"size", {0.4, 0.4, 0.4}}},
                  {{"type", "Rigidbody"}, {"mass", mass}, {"useGravity", false}}};
    if (!thrown.is_null()) {
        Json tb = {{"type", "ThrowBullet"}};
        for (auto& [k, v] : thrown.items()) tb[k] = v;
        comps.push_back(tb);
    }
    return object(name, {{"tag", "Throwing"},
                         {"position", {at.x, at.y, at.z}},
                         {"components", comps},
                         {"children", {object("GrabSound")}}});
}

inline Json hurtHandHint() {
    return object("HurtHand", {{"active", false}, {"components", {{{"type", "Hints"}, {"HintTime", 2}}}}});
}

// An animation controller that goes from "Idle" to "Done" on the trigger "Do".
inline Json doController() {
    return {{"parameters", {{"Do", "trigger"}}},
            {"default", "Idle"},
            {"states", {{{"name", "Idle"}, {"transitions", {{{"to", "Done"}, {"when", {{{"trigger", "Do"}}}}}}}},
                        {{"name", "Done"}}}}};
}

inline Json mechanism(const std::string& name = "Mechanism") {
    return object(name, {{"components", {{{"type", "Animator"}, {"controller", doController()}}}}});
}

// Counts how often its object comes on: a sound object restarted by a toggle.
struct Activations : Component {
    int count = 0;
    void onActivate() override { ++count; }
};

struct GrabScene {
    // `files`: content files (templates) by path, written before the scene loads, and
    // whatever else must be ready by then.
    explicit GrabScene(Json objects, const std::map<std::string, Json>& files = {},
                       const std::function<void(Harness&)>& beforeLoad = {})
        : h({{"Level", scene(std::move(objects))}}) {
        for (auto& [path, doc] : files) h.content.write(path, doc.dump());
        if (beforeLoad) beforeLoad(h);
        errors = h.load(0);
    }

    GameObject* find(const std::string& path) { return h.world().findPath(path); }
    GameObject* player() { return find("FPSController"); }
    PlayerViewRay* ray() { return player()->getComponent<PlayerViewRay>(); }
    GameObject* anchor(const char* name) { return find(std::string("FPSController/FirstPersonCharacter/") + name); }
    GameObject* button(const char* name) { return find(std::string("UI/InteractiveControls/") + name); }
    Input& input() { return h.rt->input(); }
    void frames(int n) { h.frames(n); }
    void seconds(double s) { h.seconds(s); }
    // One frame with `key` going down (or up) in it.
    void keyDown(const char* key) {
        input().beginFrame();
        input().keyDown(key);
        h.rt->frame(Harness::kDt);
    }
    void keyUp(const char* key) {
        input().beginFrame();
        input().keyUp(key);
        h.rt->frame(Harness::kDt);
        input().beginFrame();
    }
    void press(const char* key) {
        keyDown(key);
        keyUp(key);
    }
    void face(float heading) {
        player()->transform().setRotation(Quat::euler(0, heading, 0));
        player()->getComponent<ForCamRotate>()->_RotatingY = -heading;
        frames(2);
    }

    Harness h;
    std::vector<std::string> errors;
};

} // namespace vorgo::testing
