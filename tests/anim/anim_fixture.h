// A content folder written by the test and a world to load scenes into.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/data/loader.h"
#include "tests/support/harness.h"

namespace vorgo::test {

using Json = nlohmann::json;

// Records what the clips and events of the tests do to it.
class AnimProbe : public Component {
  public:
    float level = 0;
    int count = 0;
    bool on = false;
    Color tint{0, 0, 0, 1};
    int hits = 0;
    int added = 0;
    void Hit() { ++hits; }
    void Add(int n) { added += n; }
    void Hide() { gameObject().setActive(false); }
};

class AnimFixture : public ::testing::Test {
  protected:
    void file(const std::string& path, const Json& j) { content.write(path, j.dump()); }

    // Builds `objects` as a scene; returns the formatted errors (and admits nothing then).
    std::vector<std::string> load(const std::vector<Json>& objects) {
        return loadFrom(content.path(), objects);
    }
    std::vector<std::string> loadFrom(const std::filesystem::path& dir, const std::vector<Json>& objects) {
        TemplateLibrary lib(dir);
        Json scene = {{"objects", Json::array()}};
        for (const Json& o : objects)
            scene["objects"].push_back(o);
        SceneBuild b = buildScene(world, scene, "scene.json", lib);
        std::vector<std::string> out;
        for (auto& e : b.errors)
            out.push_back(e.format());
        if (out.empty()) world.admit(b.roots);
        return out;
    }
    // An object with an Animator playing `controller` (a file or inline) and a probe.
    static Json animated(const Json& controller, const Json& children = Json::array()) {
        return {{"name", "Thing"},
                {"components", {{{"type", "Animator"}, {"controller", controller}}, {{"type", "AnimProbe"}}}},
                {"children", children}};
    }
    Animator& animator() { return *world.findPath("Thing")->getComponent<Animator>(); }
    AnimProbe& probe() { return *world.findPath("Thing")->getComponent<AnimProbe>(); }
    void step(int n = 1, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }

    static constexpr float kDt = 0.125f; // exact in binary: times add up without drift
    vorgo::testing::TempDir content;
    World world;
};

} // namespace vorgo::test
