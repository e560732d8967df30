// Vorgo's patrol: the waypoint picks, the waits at a waypoint, the stalk zones that move
// his route, and a walk on the navigation mesh that ends in a waypoint's volume.
#include <set>

#include <gtest/gtest.h>

#include "game/antagonist/StalkZones.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

std::vector<std::string> names(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("W" + std::to_string(i));
    return out;
}

Json patrolScene(int waypoints, const std::string& vorgoName = "AIThirdPersonController") {
    Json objects = {floorBlock(), playerRig({0, 0, -15}), music("LevelMusic", true),
                    music("ChaseMusic", false)};
    for (int i = 0; i < waypoints; ++i)
        objects.push_back(waypoint("W" + std::to_string(i), {-9.0f + 6 * i, 0, 10}));
    objects.push_back(antagonist(vorgoBrain(names(waypoints), Json::object(), vorgoName), {0, 0, 0},
                                 Json::object(), vorgoName));
    return scene(objects);
}

int targetIndex(VorgoWorld& h) {
    const std::string t = h.targetName();
    return t.empty() ? -1 : std::stoi(t.substr(1));
}

TEST(VorgoPatrol, StartingAPatrolNeverPicksTheFirstWaypoint) {
    struct Case {
        int waypoints;
        std::set<int> expected; // over many seeds
    };
    for (Case c : {Case{2, {1}}, Case{3, {1, 2}}, Case{5, {1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.waypoints);
        VorgoWorld h({{"House1Floor", patrolScene(c.waypoints)}});
        std::set<int> picked, givenUp;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            h.world().random().reseed(seed);
            ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
            h.frames(1);
            picked.insert(targetIndex(h));
            EXPECT_TRUE(h.brain().target->activeSelf()); // the target is switched on
            h.brain().StopMethod();                      // giving up picks the same way
            givenUp.insert(targetIndex(h));
        }
        EXPECT_EQ(picked, c.expected);
        EXPECT_EQ(givenUp, c.expected);
    }
}

TEST(VorgoPatrol, OnlyTheObjectNamedAIThirdPersonControllerStartsWalking) {
    VorgoWorld h({{"House1Floor", patrolScene(3, "DuckCopy")}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(10);
    EXPECT_FALSE(h.world().find("DuckCopy")->getComponent<AICharacterControl>()->target);
}

TEST(VorgoPatrol, AWaitAtAWaypointLastsFourToNineWholeSeconds) {
    VorgoWorld h({{"House1Floor", patrolScene(3)}});
    std::set<int> waits;
    std::set<int> next;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        h.world().random().reseed(seed);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        const std::string reached = h.targetName();
        h.touch("AIThirdPersonController", reached);
        EXPECT_FALSE(h.shown(reached)); // reached: switched off
        EXPECT_TRUE(h.brain().MainNextWay());
        const double start = h.world().time().time;
        int frames = 0;
        auto anyShown = [&] {
            for (auto& n : names(3))
                if (h.shown(n)) return true;
            return false;
        };
        while (!anyShown() && frames < 60 * 12) {
            h.frames(1);
            ++frames;
        }
        const double waited = h.world().time().time - start;
        const int whole = static_cast<int>(waited + 0.5);
        EXPECT_NEAR(waited, whole, 0.02) << "seed " << seed;
        waits.insert(whole);
        next.insert(targetIndex(h));
        EXPECT_FALSE(h.brain().MainNextWay());
    }
    EXPECT_EQ(waits, (std::set<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(next, (std::set<int>{0, 1, 2})); // after a wait any waypoint, the first too
}

TEST(VorgoPatrol, AWaypointTouchedDuringAChaseChangesNothing) {
    VorgoWorld h({{"House1Floor", patrolScene(3)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.brain().agent->isStopped = true; // he stays put and never reaches the player
    h.brain().Alarm = true;
    h.frames(1);
    ASSERT_EQ(h.targetName(), "FPSController");
    h.at("W0")->setActive(true);
    h.touch("AIThirdPersonController", "W0");
    EXPECT_FALSE(h.brain().MainNextWay());
    EXPECT_TRUE(h.shown("W0"));
    h.seconds(10);
    EXPECT_EQ(h.targetName(), "FPSController");
}

TEST(VorgoPatrol, AChaseStopsTheWaitAtAWaypoint) {
    VorgoWorld h({{"House1Floor", patrolScene(3)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.touch("AIThirdPersonController", h.targetName());
    // Two waits pending: a second waypoint passed on the way.
    h.touch("AIThirdPersonController", "W0");
    h.brain().agent->isStopped = true;
    h.brain().Alarm = true;
    h.frames(1);
    EXPECT_FALSE(h.brain().MainNextWay());
    h.seconds(10);
    EXPECT_EQ(h.targetName(), "FPSController");
}

TEST(VorgoPatrol, WalksTheMeshToItsWaypointAndWaitsThere) {
    VorgoWorld h({{"House1Floor", patrolScene(2)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    ASSERT_EQ(h.targetName(), "W1");
    const Vec3 goal = h.at("W1")->transform().position();
    int frames = 0;
    while (h.shown("W1") && frames < 60 * 20) {
        h.frames(1);
        ++frames;
    }
    // The physics reported the waypoint's volume: switched off, a wait begun.
    EXPECT_FALSE(h.shown("W1"));
    EXPECT_TRUE(h.brain().MainNextWay());
    EXPECT_LT(distance(h.vorgoObject()->transform().position(), goal), 1.2f);
    // He walked at about his patrol speed (FastestSpeed 3 at creation): 10.4 m.
    EXPECT_GT(frames / 60.0, 10.4 / 3.0 * 0.9);
    EXPECT_LT(frames / 60.0, 10.4 / 3.0 * 2.0);
}

// Two zones, each with three waypoints of its own as children.
Json zoneScene() {
    Json objects = {floorBlock(),
                    playerRig({0, 0, -15}),
                    music("LevelMusic", true),
                    music("ChaseMusic", false),
                    waypoint("W0", {-5, 0, 10}),
                    waypoint("W1", {5, 0, 10})};
    for (int z = 0; z < 2; ++z) {
        Json zone = {
            {"name", "Zone" + std::to_string(z)},
            {"position", {z * 20.0 - 10, 0, -10}},
            {"components",
             {component("BoxCollider", {{"isTrigger", true}, {"size", {8, 3, 8}}}), component("StalkZones")}},
            {"children", Json::array()}};
        for (int i = 0; i < 3; ++i)
            zone["children"].push_back(
                waypoint("Z" + std::to_string(z) + "W" + std::to_string(i), {i * 2.0f - 2, 0, 0}));
        objects.push_back(zone);
    }
    objects.push_back(antagonist(vorgoBrain({"W0", "W1"})));
    return scene(objects);
}

TEST(StalkZones, ThePlayerEnteringAZoneMovesThePatrolThere) {
    VorgoWorld h({{"House1Floor", zoneScene()}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    ASSERT_EQ(h.targetName(), "W1");
    h.touch("Zone0", "FPSController");
    AICharacterControl& b = h.brain();
    ASSERT_EQ(b.Waypoints.size(), 3u);
    EXPECT_EQ(b.Waypoints[0]->name(), "Z0W0");
    EXPECT_FALSE(h.shown("W1")); // the old target is switched off
    EXPECT_TRUE(h.targetName() == "Z0W1" || h.targetName() == "Z0W2") << h.targetName();
    EXPECT_TRUE(h.shown("Zone0/" + h.targetName()));
    // His copy of the list is his own.
    h.at("Zone0")->getComponent<StalkZones>()->Waypoints.clear();
    EXPECT_EQ(b.Waypoints.size(), 3u);

    // Entering the same zone again: a fresh pick from the same list.
    h.touch("Zone0", "FPSController");
    EXPECT_EQ(b.Waypoints.size(), 0u); // the zone's list, now emptied, was copied again
}

TEST(StalkZones, AWaitUnderWayPicksItsNextWaypointFromTheNewRoute) {
    VorgoWorld h({{"House1Floor", zoneScene()}});
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        h.world().random().reseed(seed);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.brain().agent->isStopped = true;
        h.touch("AIThirdPersonController", "W1"); // reached: a wait begins
        h.touch("Zone1", "FPSController");
        h.seconds(10);
        EXPECT_EQ(h.targetName().substr(0, 2), "Z1") << h.targetName();
        EXPECT_FALSE(h.brain().MainNextWay());
    }
}

TEST(StalkZones, AChaseAndOtherCollidersLeaveTheRouteAlone) {
    VorgoWorld h({{"House1Floor", zoneScene()}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.touch("Zone1", "W0"); // not the player
    EXPECT_EQ(h.brain().Waypoints[0]->name(), "W0");
    h.brain().Alarm = true;
    h.frames(1);
    h.touch("Zone1", "FPSController");
    EXPECT_EQ(h.brain().Waypoints[0]->name(), "W0");
    EXPECT_EQ(h.targetName(), "FPSController");
    // No Vorgo (knocked out, or away): nothing happens.
    h.vorgoObject()->setTag("Untagged");
    h.touch("Zone1", "FPSController");
    EXPECT_EQ(h.brain().Waypoints[0]->name(), "W0");
}

} // namespace
