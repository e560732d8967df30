/*
 * Bakes the shared level into a navigation mesh once for the whole suite, then checks what point,
 * membership and path queries answer on it. SetUpTestSuite fills the static mesh before the first
 * fixture is constructed, so each fixture test gets its own NavQuery over the same constant mesh.
 * Expected positions follow from the level's dimensions, with walkable edges 0.6 m in from the
 * geometry.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/nav/nav_query.h"
#include "tests/nav/test_level.h"

namespace vorgo {
namespace {

class NavQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        NavBakeResult r = bakeNavMesh(test::floorWithWallAndHole());
        ASSERT_TRUE(r) << r.error;
        mesh_ = r.mesh;
    }
    static void TearDownTestSuite() { mesh_.reset(); }

    static inline std::shared_ptr<const NavMesh> mesh_;
    NavQuery query_{mesh_};
};

TEST_F(NavQueryTest, NearestPoint) {
    struct Case { const char* name; Vec3 from; bool found; Vec3 expect; float tolerance; };
    // The start inside the hole is off centre so that one edge is clearly nearest: x = 8.6 is 1.1
    // m away, the opposite edge at 3.4 is 4.1 m. The search is bounded: 1.6 m from the mesh still
    // finds it, 30 m above does not.
    const Case cases[] = {
        {"above open floor", {-5, 1.5f, 2}, true, {-5, 0, 2}, 0.25f},
        {"below open floor", {3, -0.5f, 8}, true, {3, 0, 8}, 0.25f},
        // The hole is 4 m across; the eroded edge nearest its centre's right side is at x = 8.6.
        {"inside the hole", {7.5f, 0, -6}, true, {8.6f, 0, -6}, 0.35f},
        {"beyond the edge", {11, 0, 0}, true, {9.4f, 0, 0}, 0.35f},
        {"far away", {60, 0, 60}, false, {}, 0},
        {"far above", {-5, 30, 0}, false, {}, 0},
    };
    for (const Case& c : cases) {
        std::optional<Vec3> p = query_.nearestPoint(c.from);
        ASSERT_EQ(p.has_value(), c.found) << c.name;
        if (p) {
            EXPECT_LE(distance(*p, c.expect), c.tolerance)
                << c.name << ": " << p->x << " " << p->y << " " << p->z;
        }
    }
}

TEST_F(NavQueryTest, IsOnMesh) {
    struct Case { const char* name; Vec3 p; bool on; };
    // The platform top counts as on the mesh although no route leads there, so a true answer says
    // nothing about reachability.
    const Case cases[] = {
        {"open floor", {-5, 0, 2}, true},
        {"slightly above floor", {-5, 0.3f, 2}, true},
        {"head height", {-5, 1.8f, 2}, false},
        {"in the hole", {6, 0, -6}, false},
        {"inside the wall", {0, 0, 0}, false},
        {"against the wall, within the radius", {0.5f, 0, 0}, false},
        {"platform top", {-7, 3, 7}, true},
        {"outside the level", {12, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(query_.isOnMesh(c.p), c.on) << c.name;
}

TEST_F(NavQueryTest, PathGoesAroundTheWall) {
    const Vec3 from{-5, 0, 0}, to{5, 0, 0};
    NavPath path = query_.findPath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Both ends plus at least one bend at the wall; this also makes front() and back() valid
    // below.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LE(distance(path.corners.front(), from), 0.1f);
    EXPECT_LE(distance(path.corners.back(), to), 0.1f);
    // Around an end of the 12 m wall, its radius kept: at least 2 * hypot(5, 6.6).
    EXPECT_GT(path.length(), 2 * std::hypot(5.0f, 6.6f) - 0.5f);
    EXPECT_LT(path.length(), 2 * std::hypot(5.0f, 7.5f));
    // Tests the corners, not the segments between them, against the wall's box grown by 0.1 m.
    for (const Vec3& c : path.corners) EXPECT_FALSE(std::abs(c.x) < 0.35f && std::abs(c.z) < 6.1f);
    std::optional<float> length = query_.pathLength(from, to);
    ASSERT_TRUE(length.has_value());
    EXPECT_FLOAT_EQ(*length, path.length());
}

TEST_F(NavQueryTest, StraightWhenNothingIsInTheWay) {
    NavPath path = query_.findPath({2, 0, 8}, {8, 0, 2});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.length(), std::hypot(6.0f, 6.0f), 0.1f);
}

TEST_F(NavQueryTest, UnreachablePlatformGivesAPartialPath) {
    NavPath path = query_.findPath({-5, 0, 0}, {-7, 3, 7});
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().y, 0.5f);  // ends on the floor beside it
    // A partial path has a length of its own, but pathLength withholds it, so it cannot be taken
    // for the distance to the goal.
    EXPECT_FALSE(query_.pathLength({-5, 0, 0}, {-7, 3, 7}).has_value());
}

TEST_F(NavQueryTest, NoPathFromOffTheMesh) {
    // An end off the mesh gives None, not Partial; the next line puts the goal off the mesh
    // instead of the start.
    EXPECT_EQ(query_.findPath({60, 0, 60}, {0, 0, 8}).status, NavPathStatus::None);
    EXPECT_FALSE(query_.pathLength({0, 0, 8}, {60, 0, 60}).has_value());
}

TEST(NavQueryWithoutMesh, AnswersNothing) {
    NavQuery q(nullptr);
    EXPECT_FALSE(q.valid());
    EXPECT_FALSE(q.nearestPoint({}).has_value());
    EXPECT_FALSE(q.isOnMesh({}));
    EXPECT_EQ(q.findPath({}, {1, 0, 0}).status, NavPathStatus::None);
}

}  // namespace
}  // namespace vorgo
