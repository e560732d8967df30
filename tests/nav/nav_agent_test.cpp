#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/nav/nav_world.h"
#include "tests/nav/test_level.h"

namespace vorgo {
namespace {

constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<const NavMesh> bake(const NavGeometry& g) {
    NavBakeResult r = bakeNavMesh(g);
    EXPECT_TRUE(r) << r.error;
    return r.mesh;
}

class NavAgentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { level_ = bake(test::floorWithWallAndHole()); }
    static void TearDownTestSuite() { level_.reset(); }

    // Steps until the agent arrives or `seconds` pass; returns the steps taken.
    int runUntilArrived(NavAgentId id, float seconds) {
        int steps = 0;
        for (; steps < int(seconds / kDt) && !world_.hasArrived(id); ++steps) world_.step(kDt);
        return steps;
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds / kDt); ++i) world_.step(kDt);
    }

    static inline std::shared_ptr<const NavMesh> level_;
    NavWorld world_{level_};
};

TEST_F(NavAgentTest, ReachesTheDestinationAndStopsWithinStoppingDistance) {
    NavAgentParams params;
    params.stoppingDistance = 1.0f;
    NavAgentId id = world_.addAgent({-5, 0, 0}, params);
    ASSERT_TRUE(world_.isPlaced(id));
    ASSERT_TRUE(world_.setDestination(id, {5, 0, 0}));
    runUntilArrived(id, 20);
    ASSERT_TRUE(world_.hasArrived(id));
    EXPECT_EQ(world_.desiredVelocity(id), Vec3{});
    run(2);  // let it brake
    EXPECT_LE(distance(world_.position(id), {5, 0, 0}), params.stoppingDistance + 0.05f);
    EXPECT_LT(world_.velocity(id).length(), 0.05f);
    EXPECT_LE(world_.remainingDistance(id), params.stoppingDistance);
    EXPECT_TRUE(world_.hasPath(id));
}

TEST_F(NavAgentTest, RemainingDistanceFollowsThePath) {
    NavAgentId id = world_.addAgent({-5, 0, 0});
    EXPECT_TRUE(std::isinf(world_.remainingDistance(id)));  // nothing asked yet
    ASSERT_TRUE(world_.setDestination(id, {5, 0, 0}));
    EXPECT_TRUE(std::isinf(world_.remainingDistance(id)));  // asked, not planned
    world_.step(kDt);
    const float truth = *world_.query().pathLength(world_.position(id), {5, 0, 0});
    EXPECT_NEAR(world_.remainingDistance(id), truth, 0.05f * truth);
    EXPECT_GT(world_.remainingDistance(id), 16.0f);  // around the wall, not through it

    float last = world_.remainingDistance(id);
    for (int i = 0; i < 200; ++i) {
        world_.step(kDt);
        const float now = world_.remainingDistance(id);
        EXPECT_LE(now, last + 0.02f) << "step " << i;
        last = now;
    }
    const float truthLater = *world_.query().pathLength(world_.position(id), {5, 0, 0});
    EXPECT_NEAR(last, truthLater, 0.05f * truthLater + 0.1f);
}

TEST_F(NavAgentTest, OffMeshDestinationGoesToTheNearestPoint) {
    struct Case { const char* name; Vec3 target; Vec3 expect; };
    const Case cases[] = {
        {"in the hole", {7.5f, 0, -6}, {8.6f, 0, -6}},
        {"beyond the edge", {14, 0, 8}, {9.4f, 0, 8}},
        {"far beyond the edge", {60, 0, 8}, {9.4f, 0, 8}},
    };
    for (const Case& c : cases) {
        NavAgentId id = world_.addAgent({5, 0, 5});
        ASSERT_TRUE(world_.setDestination(id, c.target)) << c.name;
        ASSERT_TRUE(world_.destination(id).has_value());
        EXPECT_LE(distance(*world_.destination(id), c.expect), 0.4f) << c.name;
        runUntilArrived(id, 20);
        EXPECT_TRUE(world_.hasArrived(id)) << c.name;
        EXPECT_LE(distance(world_.position(id), c.expect), 0.5f) << c.name;
        world_.removeAgent(id);
    }
}

TEST_F(NavAgentTest, UnreachableDestinationStopsAtTheNearestReachablePoint) {
    NavAgentId id = world_.addAgent({-5, 0, 0});
    ASSERT_TRUE(world_.setDestination(id, {-7, 3, 7}));  // the platform top
    run(10);
    EXPECT_TRUE(world_.pathPartial(id));
    const Vec3 p = world_.position(id);
    EXPECT_LT(p.y, 0.5f);
    EXPECT_LT(std::hypot(p.x + 7, p.z - 7), 3.5f);  // beside the platform
}

TEST_F(NavAgentTest, AgentOffTheMeshIsReportedOnceAndStaysInert) {
    int calls = 0;
    world_.setDiagnosticSink([&](const NavDiagnostic&) { ++calls; });
    const Vec3 far{40, 0, 40};
    NavAgentId id = world_.addAgent(far);
    EXPECT_TRUE(world_.contains(id));
    EXPECT_FALSE(world_.isPlaced(id));
    EXPECT_FALSE(world_.setDestination(id, {0, 0, 8}));
    run(2);
    EXPECT_FALSE(world_.setDestination(id, {0, 0, 8}));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(world_.diagnostics().size(), 1u);
    EXPECT_EQ(world_.diagnostics()[0].agent, id);
    EXPECT_EQ(world_.position(id), far);
    EXPECT_EQ(world_.velocity(id), Vec3{});
    EXPECT_TRUE(std::isinf(world_.remainingDistance(id)));

    // A warp onto the mesh brings it to life.
    EXPECT_TRUE(world_.warp(id, {-5, 0, 0}));
    EXPECT_TRUE(world_.isPlaced(id));
    EXPECT_EQ(calls, 1);
}

TEST_F(NavAgentTest, DisabledAgentKeepsItsPlace) {
    NavAgentId id = world_.addAgent({-5, 0, 0});
    ASSERT_TRUE(world_.setDestination(id, {5, 0, 0}));
    run(1);
    world_.setEnabled(id, false);
    const Vec3 held = world_.position(id);
    EXPECT_FALSE(world_.setDestination(id, {5, 0, 0}));
    run(2);
    EXPECT_EQ(world_.position(id), held);
    EXPECT_EQ(world_.velocity(id), Vec3{});
    EXPECT_EQ(world_.desiredVelocity(id), Vec3{});
    EXPECT_FALSE(world_.hasPath(id));

    world_.setEnabled(id, true);
    EXPECT_TRUE(world_.isPlaced(id));
    EXPECT_LE(distance(world_.position(id), held), 0.01f);
    EXPECT_TRUE(world_.diagnostics().empty());
}

TEST_F(NavAgentTest, StoppedAndZeroSpeedAgentsKeepTheirPathButStand) {
    NavAgentId stopped = world_.addAgent({-5, 0, -2});
    NavAgentId slow = world_.addAgent({-5, 0, 2});
    ASSERT_TRUE(world_.setDestination(stopped, {-3, 0, -8}));
    ASSERT_TRUE(world_.setDestination(slow, {3, 0, 8}));
    run(0.5f);
    world_.setStopped(stopped, true);
    world_.setSpeed(slow, 0);
    run(2);  // brake fully
    const Vec3 a = world_.position(stopped), b = world_.position(slow);
    run(1);
    EXPECT_LE(distance(world_.position(stopped), a), 0.01f);
    EXPECT_LE(distance(world_.position(slow), b), 0.01f);
    EXPECT_TRUE(world_.hasPath(stopped));
    EXPECT_EQ(world_.desiredVelocity(slow), Vec3{});

    world_.setStopped(stopped, false);
    world_.setSpeed(slow, 3.5f);
    EXPECT_LT(runUntilArrived(stopped, 10), int(10 / kDt));
    EXPECT_LT(runUntilArrived(slow, 10), int(10 / kDt));
}

TEST_F(NavAgentTest, KeepsUpWithATargetMovingEveryFrame) {
    NavAgentParams params;
    params.speed = 4;
    params.stoppingDistance = 0.5f;
    NavAgentId id = world_.addAgent({-5, 0, -9}, params);
    // The target walks along the far side at 2 m/s; the chaser sets it every frame.
    Vec3 target{5, 0, 9};
    float closest = 1e9f;
    for (int i = 0; i < int(16 / kDt); ++i) {
        target.x = 5 - 4 * std::sin(float(i) * kDt * 0.5f);
        ASSERT_TRUE(world_.setDestination(id, target));
        world_.step(kDt);
        closest = std::min(closest, distance(world_.position(id), target));
    }
    EXPECT_LT(closest, 1.5f);
    EXPECT_FALSE(world_.pathPending(id));
}

// Chasers of one target share the walk of their corridors' end each frame: each must go
// exactly where it would go chasing alone, and still arrive.
TEST_F(NavAgentTest, ChasersOfOneTargetGoWhereEachWouldGoAlone) {
    NavAgentParams params;
    params.speed = 4;
    params.stoppingDistance = 0.5f;
    params.avoidOthers = false;
    const Vec3 starts[2] = {{-5, 0, -9}, {9, 0, -9}};
    NavWorld alone[2] = {NavWorld{level_}, NavWorld{level_}};
    NavAgentId together[2], solo[2];
    for (int k = 0; k < 2; ++k) {
        together[k] = world_.addAgent(starts[k], params);
        solo[k] = alone[k].addAgent(starts[k], params);
    }
    // Round a circle that crosses many of the mesh's polygons.
    Vec3 target{8, 0, 5};
    float worst = 0;
    for (int i = 0; i < int(8 / kDt); ++i) {
        const float a = float(i) * kDt;
        target = {5 + 3 * std::cos(a), 0, 5 + 3 * std::sin(a)};
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(world_.setDestination(together[k], target));
            ASSERT_TRUE(alone[k].setDestination(solo[k], target));
        }
        world_.step(kDt);
        for (int k = 0; k < 2; ++k) {
            alone[k].step(kDt);
            // Apart until they near the target, where the crowd keeps them from overlapping.
            if (distance(world_.position(together[0]), world_.position(together[1])) > 2 * params.radius)
                worst = std::max(worst, distance(world_.position(together[k]), alone[k].position(solo[k])));
        }
    }
    EXPECT_LT(worst, 1e-5f);
    for (int k = 0; k < 2; ++k) EXPECT_LT(distance(world_.position(together[k]), target), 2.0f);
}

TEST_F(NavAgentTest, WarpKeepsTheDestination) {
    NavAgentId id = world_.addAgent({-5, 0, 0});
    ASSERT_TRUE(world_.setDestination(id, {5, 0, 8}));
    run(0.5f);
    ASSERT_TRUE(world_.warp(id, {5, 0, 2}));
    EXPECT_LE(distance(world_.position(id), {5, 0, 2}), 0.01f);
    ASSERT_TRUE(world_.destination(id).has_value());
    runUntilArrived(id, 5);
    EXPECT_LE(distance(world_.position(id), {5, 0, 8}), 0.3f);
}

TEST_F(NavAgentTest, NextPositionMovesAlongTheSurfaceButNotThroughWalls) {
    NavAgentId id = world_.addAgent({-2, 0, 0});
    world_.setUpdatePosition(id, false);
    EXPECT_FALSE(world_.updatePosition(id));
    ASSERT_TRUE(world_.setDestination(id, {-2, 0, 8}));
    world_.step(kDt);
    world_.setNextPosition(id, {-2, 0, 1});
    EXPECT_LE(distance(world_.position(id), {-2, 0, 1}), 0.01f);
    EXPECT_TRUE(world_.hasPath(id));
    // Pushed toward the wall: held at the wall's eroded edge, x = -0.85.
    world_.setNextPosition(id, {1, 0, 1});
    EXPECT_LT(world_.position(id).x, -0.5f);
}

TEST_F(NavAgentTest, RemovedHandleGoesStale) {
    NavAgentId a = world_.addAgent({-5, 0, 0});
    world_.removeAgent(a);
    EXPECT_FALSE(world_.contains(a));
    EXPECT_FALSE(world_.setDestination(a, {5, 0, 0}));
    NavAgentId b = world_.addAgent({-4, 0, 0});
    EXPECT_EQ(b.index, a.index);  // slot reused...
    EXPECT_FALSE(world_.contains(a));  // ...but the old handle does not reach it
    EXPECT_TRUE(world_.contains(b));
    EXPECT_EQ(world_.agentCount(), 1u);
    world_.removeAgent(a);
    EXPECT_TRUE(world_.contains(b));
}

TEST_F(NavAgentTest, RebakeKeepsAgentsAndTheirDestinations) {
    NavAgentId id = world_.addAgent({-5, 0, 0});
    ASSERT_TRUE(world_.setDestination(id, {5, 0, 0}));
    run(0.5f);
    const Vec3 before = world_.position(id);
    // The wall is gone in the new bake: the way becomes straight.
    NavGeometry open = test::plainFloor();
    world_.setMesh(bake(open));
    EXPECT_TRUE(world_.isPlaced(id));
    EXPECT_LE(distance(world_.position(id), before), 0.05f);
    world_.step(kDt);
    EXPECT_NEAR(world_.remainingDistance(id), distance(world_.position(id), {5, 0, 0}), 0.1f);
    runUntilArrived(id, 10);
    EXPECT_TRUE(world_.hasArrived(id));
    EXPECT_TRUE(world_.diagnostics().empty());
}

TEST_F(NavAgentTest, RebakeThatStrandsAnAgentReportsIt) {
    NavAgentId id = world_.addAgent({-5, 0, 0});
    NavGeometry elsewhere;
    elsewhere.addFloor(20, 20, 30, 30);
    world_.setMesh(bake(elsewhere));
    EXPECT_FALSE(world_.isPlaced(id));
    EXPECT_EQ(world_.diagnostics().size(), 1u);
    world_.setMesh(nullptr);
    EXPECT_EQ(world_.diagnostics().size(), 1u);  // already inert: not reported again
}

// An open 24 m floor and walkers of half a metre at 3 m/s, for the avoidance cases.
class NavAvoidance : public ::testing::Test {
protected:
    static NavAgentParams walker() {
        NavAgentParams p;
        p.radius = 0.5f;
        p.speed = 3;
        return p;
    }
    void SetUp() override { ASSERT_TRUE(baked_) << baked_.error; }

    NavBakeResult baked_ = bakeNavMesh(test::plainFloor(12));
    NavWorld world{baked_.mesh};
    const NavAgentParams params = walker();
};

// Two agents walking head on along one line steer round each other early and
// keep their radii apart; agents with nobody near walk the straight line.
TEST_F(NavAvoidance, AgentsMeetingHeadOnPassWithoutTouching) {
    const NavAgentId a = world.addAgent({-8, 0, 0.05f}, params);
    const NavAgentId b = world.addAgent({8, 0, -0.05f}, params);
    const NavAgentId alone = world.addAgent({-8, 0, 9}, params);
    ASSERT_TRUE(world.setDestination(a, {8, 0, 0.05f}));
    ASSERT_TRUE(world.setDestination(b, {-8, 0, -0.05f}));
    ASSERT_TRUE(world.setDestination(alone, {8, 0, 9}));
    float closest = 1e9f, swerve = 0, aloneOff = 0;
    for (int i = 0; i < int(10 / kDt) && !(world.hasArrived(a) && world.hasArrived(b)); ++i) {
        world.step(kDt);
        const Vec3 pa = world.position(a), pb = world.position(b);
        closest = std::min(closest, distance(pa, pb));
        // How far off their line they went while still more than 3 m apart.
        if (pa.x < pb.x && distance(pa, pb) > 3) swerve = std::max(swerve, std::fabs(pa.z - 0.05f));
        aloneOff = std::max(aloneOff, std::fabs(world.position(alone).z - 9));
    }
    EXPECT_TRUE(world.hasArrived(a));
    EXPECT_TRUE(world.hasArrived(b));
    EXPECT_GE(closest, 2 * params.radius * 0.95f);
    EXPECT_GT(swerve, 0.1f);
    EXPECT_LT(aloneOff, 0.01f);
}

// Avoidance runs only where a neighbour is on a course to come near: agents crossing
// each other's way keep apart, agents walking side by side keep their straight lines.
TEST_F(NavAvoidance, CrossingAgentsKeepApartAndSideBySideOnesWalkStraight) {
    // Two crossing at right angles, meeting at (0, 0) at the same moment.
    const NavAgentId a = world.addAgent({-8, 0, 0}, params);
    const NavAgentId b = world.addAgent({0, 0, -8}, params);
    // Two walking side by side 2.5 m apart, well within each other's query range.
    const NavAgentId c = world.addAgent({-8, 0, 7}, params);
    const NavAgentId d = world.addAgent({-8, 0, 9.5f}, params);
    ASSERT_TRUE(world.setDestination(a, {8, 0, 0}));
    ASSERT_TRUE(world.setDestination(b, {0, 0, 8}));
    ASSERT_TRUE(world.setDestination(c, {8, 0, 7}));
    ASSERT_TRUE(world.setDestination(d, {8, 0, 9.5f}));
    float closest = 1e9f, offLine = 0;
    for (int i = 0; i < int(10 / kDt); ++i) {
        world.step(kDt);
        closest = std::min(closest, distance(world.position(a), world.position(b)));
        offLine = std::max({offLine, std::fabs(world.position(c).z - 7), std::fabs(world.position(d).z - 9.5f)});
    }
    for (NavAgentId id : {a, b, c, d}) EXPECT_TRUE(world.hasArrived(id));
    EXPECT_GE(closest, 2 * params.radius * 0.95f);
    EXPECT_LT(offLine, 0.01f);
}

// Bitwise the same trajectories for the same inputs.
TEST(NavDeterminism, SameInputsSameRun) {
    auto mesh = bake(test::floorWithWallAndHole());
    auto runOnce = [&] {
        NavWorld world(mesh);
        std::vector<NavAgentId> ids;
        for (int i = 0; i < 6; ++i) ids.push_back(world.addAgent({-8.0f + float(i), 0, -2.0f + float(i % 3)}));
        for (int s = 0; s < 300; ++s) {
            for (NavAgentId id : ids) world.setDestination(id, {6, 0, 3.0f + 0.01f * float(s)});
            world.step(kDt);
        }
        std::vector<Vec3> out;
        for (NavAgentId id : ids) out.push_back(world.position(id));
        return out;
    };
    const std::vector<Vec3> a = runOnce(), b = runOnce();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
}

TEST(NavWorldWithoutMesh, AgentsAreInert) {
    NavWorld world;
    NavAgentId id = world.addAgent({0, 0, 0});
    EXPECT_TRUE(world.contains(id));
    EXPECT_FALSE(world.isPlaced(id));
    EXPECT_EQ(world.diagnostics().size(), 1u);
    world.step(kDt);
    NavBakeResult r = bakeNavMesh(test::plainFloor());
    ASSERT_TRUE(r);
    world.setMesh(r.mesh);
    EXPECT_TRUE(world.isPlaced(id));  // placed once a mesh arrives
}

}  // namespace
}  // namespace vorgo

namespace vorgo {
namespace {

// A pack chasing a target that jumps (so the cheap corridor slide cannot
// follow) sets its destination every frame. Restarting a running search on
// each of those calls would keep most agents waiting for paths.
TEST(NavCrowd, EveryFrameRequestsDoNotStarvePathSearches) {
    NavGeometry g;
    g.addFloor(-30, -30, 30, 30);
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j) g.addBox({i * 4.0f + 1, 1, j * 4.0f + 1}, {0.5f, 1, 0.5f});
    NavWorld world(bake(g));
    std::vector<NavAgentId> ids;
    for (int k = 0; k < 40; ++k)
        ids.push_back(world.addAgent({-28.0f + float(k % 10) * 1.5f, 0, -28.0f + float(k / 10) * 1.5f}));
    int pending = 0, samples = 0;
    for (int i = 0; i < 60 * 15; ++i) {
        const Vec3 target{27.0f - float((i / 3) % 10), 0, 27.0f - float((i / 5) % 10)};
        for (NavAgentId id : ids) world.setDestination(id, target);
        world.step(kDt);
        for (NavAgentId id : ids) pending += world.pathPending(id) ? 1 : 0;
        samples += int(ids.size());
    }
    EXPECT_LT(float(pending) / float(samples), 0.3f);
}

}  // namespace
}  // namespace vorgo
