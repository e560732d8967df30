// A long session leaves nothing behind: the one-shot sounds and effects that the game's
// components spawn remove themselves once done, and walking about adds no objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"

namespace vorgo {
namespace {

constexpr float kDt = 1.0f / 60;

struct Level {
    explicit Level(int index) {
        RuntimeOptions opt;
        opt.contentDir = defaultContentDir();
        opt.settings.controls = ControlScheme::Desktop;
        rt = std::make_unique<Runtime>(std::move(opt));
        for (auto& e : rt->loadBuildList()) ADD_FAILURE() << e;
        for (auto& e : rt->loadScene(index)) ADD_FAILURE() << e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt->input().beginFrame();
            rt->frame(kDt);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
    World& world() { return rt->world(); }
    GameObject* player() { return world().findPath("FPSController"); }
    std::unique_ptr<Runtime> rt;
};

// Fields through which components spawn things they leave to themselves. Not the step
// effects of FootStepsSpawner ("WoodSteps", "GrassSteps"): the spawner removes its own
// copy a second later (tests/game/foot_steps_spawner_test.cpp).
const std::set<std::string> kSpawnFields = {"PickUpSound", "OpenSound", "PortalEffect", "Debris", "BoxDebris",
                                            "FootStep"};

void collectSpawned(const nlohmann::json& j, std::set<std::string>& found) {
    if (j.is_array())
        for (const auto& e : j) collectSpawned(e, found);
    if (!j.is_object()) return;
    for (const auto& [k, v] : j.items()) {
        if (kSpawnFields.count(k)) {
            if (v.is_string()) found.insert(v.get<std::string>());
            for (const auto& e : v.is_array() ? v : nlohmann::json::array())
                if (e.is_string()) found.insert(e.get<std::string>());
        }
        collectSpawned(v, found);
    }
}

// The one-shot templates, as the game's content names them.
std::set<std::string> oneShotTemplates() {
    std::set<std::string> found;
    for (auto& e : std::filesystem::recursive_directory_iterator(defaultContentDir()))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            collectSpawned(nlohmann::json::parse(in, nullptr, false), found);
        }
    return found;
}

TEST(OneShots, EverySpawnedSoundAndEffectPlaysOutThenRemovesItself) {
    const std::set<std::string> templates = oneShotTemplates();
    ASSERT_TRUE(templates.count("templates/items/box_debris.json")) << "the box's debris is found";
    for (const std::string& file : templates) {
        SCOPED_TRACE(file);
        Level park(1);
        park.seconds(0.5);
        LoadErrors errors;
        TemplateRef t = park.rt->scenes().templates().load(file, errors);
        for (auto& e : errors) ADD_FAILURE() << e.format();
        ASSERT_TRUE(t);
        const size_t before = park.world().objectCount();
        const Transform& rig = park.player()->transform();
        ObjectRef copy = park.world().spawn(*t, rig.position() + rig.forward() * 2 + Vec3{0, 1, 0}, Quat::identity());
        ASSERT_TRUE(copy);
        // Until it is gone: when did its sounds last play?
        double lastHeard = -1, goneAt = -1;
        for (int i = 0; i < 8 * 60 && goneAt < 0; ++i) {
            park.frames(1);
            const double now = park.world().time().time;
            if (!copy) {
                goneAt = now;
                break;
            }
            for (AudioSource* s : copy->getComponentsInChildren<AudioSource>())
                if (s->isPlaying()) lastHeard = now;
        }
        EXPECT_GE(goneAt, 0) << "still there 8 s later";
        EXPECT_GT(goneAt - lastHeard, 0.1) << "removed while its sound still played";
        park.seconds(0.1);
        EXPECT_EQ(park.world().objectCount(), before) << "its parts went too";
    }
}

// Back and forth, left and right on a 10 s beat: the counts after 10 s and after 60 s of
// walking are taken at the same point of it. Caught by Vorgo, the level restarts with
// what the first visit removed for good (the lines that speak once), so the count is
// taken again a beat after a restart; a capture near the end is walked on past its
// restart.
TEST(OneShots, WalkingAboutForAMinuteAddsNoObjects) {
    for (int scene : {1, 2}) {
        Level level(scene);
        SCOPED_TRACE(level.rt->scenes().currentName());
        level.seconds(1);
        Input& in = level.rt->input();
        float walked = 0;
        size_t atTen = 0;
        Vec3 last = level.player()->transform().position();
        level.world().createObject("Walker"); // gone when the level restarts
        // Caught: his marker stays until the restart 3 s later.
        auto settled = [&] { return atTen != 0 && !level.world().findWithTag("ViewDirectionMarker"); };
        for (int half = 0; half < 24 || (half < 48 && (half % 4 != 0 || !settled())); ++half) {
            in.setAxis("Vertical", half % 2 ? -1.0f : 1.0f);
            in.setAxis("Horizontal", half % 4 < 2 ? 0.3f : -0.3f);
            for (int s = 0; s < 5; ++s) {
                level.seconds(0.5);
                Vec3 p = level.player()->transform().position();
                walked += distance(p, last);
                last = p;
            }
            if (!level.world().findPath("Walker")) {
                level.world().createObject("Walker");
                atTen = 0;
            }
            if (half % 4 == 3 && atTen == 0) atTen = level.world().objectCount();
        }
        in.clearAxis("Vertical");
        in.clearAxis("Horizontal");
        EXPECT_GT(walked, 60) << "the player walked";
        EXPECT_EQ(level.world().objectCount(), atTen);
    }
}

} // namespace
} // namespace vorgo
