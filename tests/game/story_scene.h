// Small story scenes for the tests of progress across scenes: a game manager with the
// world condition, a player rig with its inventory and view trigger, and the shared
// action button, plus whatever objects a test adds.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/collision.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/items/Inventory.h"
#include "tests/support/harness.h"

namespace vorgo::testing {

using Json = nlohmann::json;

inline Json obj(const std::string& name, Json extra = Json::object()) {
    Json o = {{"name", name}};
    for (auto& [k, v] : extra.items()) o[k] = v;
    return o;
}

inline Json with(const std::string& type, Json settings = Json::object()) {
    settings["type"] = type;
    return settings;
}

// Spawn points i at x = 10 * i.
inline Json storyScene(Json objects = Json::array(), Json world = Json::object()) {
    Json spawns = Json::array(), points = Json::array();
    for (int i = 0; i < 4; ++i) {
        std::string n = "Spawn" + std::to_string(i);
        points.push_back(obj(n, {{"position", {10.0 * i, 0, 0}}}));
        spawns.push_back(n);
    }
    Json all = {
        obj("GameManager", {{"tag", "GameManager"},
                            {"components", {with("GameManager", {{"SpawnPoint", spawns}}), with("SaveWorldCondition", world)}}}),
        obj("FPSController", {{"tag", "Player"}, {"components", {with("Inventory")}}, {"children", {obj("PlayerView")}}}),
        obj("UI", {{"children", {obj("InteractiveControls", {{"children", {obj("ActionButton", {{"components", {with("Button")}}})}}})}}}),
    };
    for (auto& p : points) all.push_back(p);
    for (auto& o : objects) all.push_back(o);
    return {{"objects", all}};
}

struct Story : Harness {
    using Harness::Harness;

    GameObject* at(const std::string& path) { return world().findPath(path); }
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    GameObject* player() { return world().findWithTag("Player"); }
    Inventory& inventory() { return *player()->getComponent<Inventory>(); }
    SaveWorldCondition& condition() { return *at("GameManager")->getComponent<SaveWorldCondition>(); }
    GameObject* button() { return at("UI/InteractiveControls/ActionButton"); }

    // The player's view trigger, as the physics reports it.
    Collider& view() {
        GameObject* v = world().find("PlayerView", true);
        Collider* c = v->getComponent<Collider>();
        return c ? *c : *v->addComponent<Collider>();
    }
    void enter(const std::string& path) {
        for (auto& c : at(path)->components()) c->onTriggerEnter(view());
    }
    void leave(const std::string& path) {
        for (auto& c : at(path)->components()) c->onTriggerExit(view());
    }
    // A press of the shared action button; only works while it is shown.
    void click() { button()->getComponent<Button>()->click(); }

    // Every set and flush of the store from now on: keys, and "flush".
    void recordStore() {
        store().setObserver([this](const StoreEvent& e) {
            if (e.kind == StoreEvent::Kind::Flush) writes.push_back("flush");
            else if (e.kind == StoreEvent::Kind::SetInt || e.kind == StoreEvent::Kind::SetFloat) writes.push_back(e.key);
        });
    }
    ~Story() { store().setObserver(nullptr); }

    std::vector<std::string> writes;
};

// Each key followed by its flush.
inline std::vector<std::string> flushedEach(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    for (auto& k : keys) {
        out.push_back(k);
        out.push_back("flush");
    }
    return out;
}

} // namespace vorgo::testing
