// Vorgo's sight: a single ray ahead from his sight object, through the physics.
#include <optional>

#include <gtest/gtest.h>

#include "game/antagonist/EnemyVision.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

TEST(VorgoSight, TheRaySeesThePlayerOnlyWhenItMeetsHimFirst) {
    struct Case {
        const char* name;
        Vec3 player;
        std::optional<int> wallLayer; // a wall across the ray at 5 m
        const char* playerTag;
        bool seen;
        float line; // the red debug line's length while he sees nothing
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, std::nullopt, "Player", true, 0},
        {"beside the ray", {1.5f, 0, 10}, std::nullopt, "Player", false, 30},
        {"behind a wall", {0, 0, 10}, 0, "Player", false, 4.9f},
        {"behind a wall on an ignored layer", {0, 0, 10}, 2, "Player", true, 0},
        {"out of range", {0, 0, 31}, std::nullopt, "Player", false, 30},
        {"behind him", {0, 0, -10}, std::nullopt, "Player", false, 30},
        {"hidden in a wardrobe", {0, 0, 10}, std::nullopt, "Untagged", false, 9.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json objects = {floorBlock(),
                        playerRig(c.player),
                        music("LevelMusic", true),
                        music("ChaseMusic", false),
                        waypoint("W0", {-5, 0, -10}),
                        waypoint("W1", {5, 0, -10}),
                        antagonist(vorgoBrain({"W0", "W1"}))};
        objects[1]["tag"] = c.playerTag;
        if (c.wallLayer) objects.push_back(block("Wall", {0, 1.5f, 5}, {4, 3, 0.2f}, *c.wallLayer));
        VorgoWorld h({{"House1Floor", scene(objects)}});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.brain().agent->isStopped = true; // he looks along +z from where he stands
        h.frames(3);
        EXPECT_EQ(h.brain().Stop, c.seen); // the alarm was raised and handled
        EXPECT_EQ(h.targetName() == "FPSController", c.seen);
        if (c.seen) continue;
        const auto& lines = h.rt->debugDraw().lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].color, (Color{1, 0, 0, 1}));
        EXPECT_NEAR(distance(lines[0].from, lines[0].to), c.line, 0.02f);
    }
}

TEST(VorgoSight, NoSecondAlarmWhileAChaseIsUnderWay) {
    VorgoWorld h(
        {{"House1Floor", scene({floorBlock(), playerRig({0, 0, 10}), music("LevelMusic", true),
                                music("ChaseMusic", false), waypoint("W0", {-5, 0, -10}),
                                waypoint("W1", {5, 0, -10}), antagonist(vorgoBrain({"W0", "W1"}))})}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.brain().agent->isStopped = true;
    h.frames(3);
    ASSERT_TRUE(h.brain().Stop);
    // A sight switched back on during the chase still sees him, but raises nothing.
    h.at("AIThirdPersonController/Sight")->setActive(true);
    h.frames(3);
    EXPECT_TRUE(h.at("AIThirdPersonController/Sight")->getComponent<EnemyVision>()->SeesPlayer);
    ASSERT_EQ(h.rt->debugDraw().lines().size(), 1u);
    EXPECT_EQ(h.rt->debugDraw().lines()[0].color, (Color{0, 1, 0, 1})); // green up to him
    EXPECT_NEAR(distance(h.rt->debugDraw().lines()[0].from, h.rt->debugDraw().lines()[0].to), 9.6f, 0.02f);
    EXPECT_FALSE(h.brain().Alarm);
}

} // namespace
