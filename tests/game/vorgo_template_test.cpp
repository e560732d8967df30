// The game's own Vorgo template and animation controller, in a small level.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/app/runtime.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Runs a plain Runtime on the game's content directory instead of VorgoWorld, so template,
// controller and clips must all load from there.
TEST(VorgoTemplate, PatrolsWithHisWalkAndChasesThePlayerHeSees) {
    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    Runtime rt(std::move(opt));
    Json instance = {{"name", "AIThirdPersonController"},
                     {"template", "templates/vorgo/vorgo.json"},
                     {"position", {0, 0, 0}},
                     {"components",
                      {component("AICharacterControl", {{"Waypoints", {"W0", "W1"}},
                                                        {"LevelMusic", "LevelMusic"},
                                                        {"ChaseMusic", "ChaseMusic"}})}}};
    // The player stands 12 m to the side of the straight walk from the origin to W1, so the single
    // sight ray ahead does not meet him on the way.
    Json level =
        scene({floorBlock(), waypoint("W0", {-6, 0, -6}), waypoint("W1", {0, 0, 12}), playerRig({12, 0, 12}),
               music("LevelMusic", true), music("ChaseMusic", false), instance});
    // Objects 4 and 5 are the two music objects in the list above; their "track" clip is one that
    // only VorgoWorld registers.
    level["objects"][4]["components"][0]["clip"] = "music_fields";
    level["objects"][5]["components"][0]["clip"] = "music_chase";
    auto errors = rt.loadSceneJson(level, "House1Floor");
    for (auto& e : errors)
        ADD_FAILURE() << e;
    ASSERT_TRUE(errors.empty());
    World& w = rt.world();
    // The instance sets no tag itself, so "Enemy" has to come from the template.
    GameObject* vorgoObject = w.findWithTag("Enemy");
    ASSERT_NE(vorgoObject, nullptr);
    auto* brain = vorgoObject->getComponent<AICharacterControl>();
    rt.frames(60);
    ASSERT_TRUE(brain->target);
    // A starting patrol skips the first waypoint, which with two leaves only W1, whatever the
    // seed.
    EXPECT_EQ(brain->target->name(), "W1");
    EXPECT_EQ(vorgoObject->getComponent<Animator>()->stateName(), "Walk");
    EXPECT_GT(vorgoObject->transform().position().z, 1);

    // At W1 he waits; the player steps in front of him and he gives chase.
    for (int i = 0; i < 60 * 10 && brain->target && brain->target->activeSelf(); ++i)
        rt.frames(1);
    // Reaching a waypoint switches it off; a walk longer than the loop's 600 frames fails here.
    ASSERT_FALSE(brain->target->activeSelf());
    // At 60 frames a second this is 2 s, inside the shortest wait of 4 s, so no new waypoint is
    // picked yet.
    rt.frames(120); // he walks on to its middle and stands there
    EXPECT_EQ(vorgoObject->getComponent<Animator>()->stateName(), "Idle");
    const Vec3 ahead = vorgoObject->transform().position() + vorgoObject->transform().forward() * 6;
    w.find("FPSController")->transform().setPosition({ahead.x, 0, ahead.z});
    rt.frames(5);
    EXPECT_TRUE(brain->Stop);
    EXPECT_EQ(brain->target->name(), "FPSController");
    EXPECT_TRUE(vorgoObject->findChild("Alarm")->activeSelf());
    EXPECT_FALSE(vorgoObject->findChild("Sight")->activeSelf());
}

} // namespace
