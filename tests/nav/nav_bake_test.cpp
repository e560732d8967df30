/*
 * Checks the way from settings and triangles to a baked navigation mesh, and the cache in front of
 * it. The first tests convert metres to voxel cells and pin down the rounding. The next ones hand
 * good and broken geometry straight to bakeNavMesh, whose result carries either a mesh or an error
 * text. The fixture tests go through NavBakeCache instead and read its counters to tell a fresh
 * bake from a memory or file hit.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "engine/nav/nav_bake_cache.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_query.h"
#include "tests/nav/test_level.h"

namespace vorgo {
namespace {

TEST(NavSettings, DefaultsConvertToVoxelUnits) {
    const NavVoxelSettings v = toVoxels(NavMeshSettings{});
    EXPECT_EQ(v.walkableHeight, 10);  // 2.0 / 0.2
    EXPECT_EQ(v.walkableClimb, 4);    // 0.9 / 0.2 = 4.5, rounded down
    EXPECT_EQ(v.walkableRadius, 2);   // 0.6 / 0.3
    EXPECT_EQ(v.maxEdgeLen, 40);      // 12 / 0.3
    EXPECT_EQ(v.minRegionArea, 64);
    EXPECT_EQ(v.mergeRegionArea, 400);
    EXPECT_EQ(v.maxVertsPerPoly, 6);
    EXPECT_FLOAT_EQ(v.maxSimplificationError, 1.3f);
    EXPECT_FLOAT_EQ(v.detailSampleDist, 1.8f);
    EXPECT_FLOAT_EQ(v.detailSampleMaxError, 0.2f);
    EXPECT_FALSE(validate(NavMeshSettings{}).has_value());
}

TEST(NavSettings, RoundingKeepsAgentsSafe) {
    struct Case { float height, radius, climb; int cellsHigh, cellsWide, cellsClimb; };
    // In cells 0.2 high and 0.3 wide, 2.01 / 0.2 = 10.05 becomes 11, 0.61 / 0.3 = 2.03 becomes 3,
    // and 0.99 / 0.2 = 4.95 drops to 4. The exact row matters because 0.2 and 0.3 have no exact
    // float form: a quotient a hair beside the whole number must not shift the result by a cell.
    const Case cases[] = {
        {2.01f, 0.61f, 0.99f, 11, 3, 4},  // just over a cell: height and radius up, climb down
        {1.8f, 0.3f, 0.2f, 9, 1, 1},      // exact multiples stay exact
        {1.0f, 0.0f, 0.0f, 5, 0, 0},
    };
    for (const Case& c : cases) {
        NavMeshSettings s;
        s.agentHeight = c.height;
        s.agentRadius = c.radius;
        s.agentMaxClimb = c.climb;
        const NavVoxelSettings v = toVoxels(s);
        EXPECT_EQ(v.walkableHeight, c.cellsHigh) << c.height;
        EXPECT_EQ(v.walkableRadius, c.cellsWide) << c.radius;
        EXPECT_EQ(v.walkableClimb, c.cellsClimb) << c.climb;
    }
}

TEST(NavBake, MalformedInputGivesAnErrorNotACrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavGeometry wallOnly;
    wallOnly.addBox({0, 1, 0}, {0.1f, 1, 5});  // too thin to stand on
    // Dropping one index leaves a count that is not a multiple of three, so the last triangle is
    // incomplete.
    NavGeometry ragged = test::plainFloor();
    ragged.indices.pop_back();
    NavGeometry outOfRange = test::plainFloor();
    outOfRange.indices[1] = 99;
    NavGeometry notFinite = test::plainFloor();
    notFinite.vertices[0].y = nan;
    NavMeshSettings noCells;
    noCells.cellSize = 0;

    struct Case { const char* name; NavGeometry geometry; NavMeshSettings settings; };
    const Case cases[] = {
        {"empty", NavGeometry{}, {}},
        {"ragged indices", ragged, {}},
        {"index out of range", outOfRange, {}},
        {"NaN vertex", notFinite, {}},
        {"nothing walkable", wallOnly, {}},
        {"zero cell size", test::plainFloor(), noCells},
    };
    for (const Case& c : cases) {
        NavBakeResult r = bakeNavMesh(c.geometry, c.settings);
        EXPECT_FALSE(r) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

TEST(NavBake, WindingDecidesWhatIsWalkable) {
    // The same floor declared counter-clockwise bakes identically...
    NavBakeResult cw = bakeNavMesh(test::floorWithWallAndHole(FrontFace::Clockwise));
    NavBakeResult ccw = bakeNavMesh(test::floorWithWallAndHole(FrontFace::CounterClockwise));
    ASSERT_TRUE(cw) << cw.error;
    ASSERT_TRUE(ccw) << ccw.error;
    // The key must match too, not just the tile: the declared winding may not make two equal
    // floors look different.
    EXPECT_EQ(cw.mesh->key(), ccw.mesh->key());
    EXPECT_EQ(cw.mesh->tileData(), ccw.mesh->tileData());

    // ...while a floor facing down is not a floor.
    NavGeometry upsideDown = test::plainFloor();
    // Only the declaration changes and the indices stay, so the front of each triangle now points
    // down.
    upsideDown.frontFace = FrontFace::CounterClockwise;
    NavBakeResult r = bakeNavMesh(upsideDown);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("walkable"), std::string::npos) << r.error;
}

TEST(NavBake, SameInputSameTile) {
    NavBakeResult a = bakeNavMesh(test::floorWithWallAndHole());
    NavBakeResult b = bakeNavMesh(test::floorWithWallAndHole());
    ASSERT_TRUE(a && b);
    // Without this, two empty tiles would compare equal and pass.
    EXPECT_GT(a.mesh->polygonCount(), 0);
    EXPECT_EQ(a.mesh->tileData(), b.mesh->tileData());
}

TEST(NavBake, SurfaceLeavesTheAgentRadiusFromEdgesAndHoles) {
    NavBakeResult r = bakeNavMesh(test::floorWithWallAndHole());
    ASSERT_TRUE(r) << r.error;
    const std::vector<Vec3> tris = r.mesh->surfaceTriangles();
    ASSERT_FALSE(tris.empty());
    const float margin = 0.6f - 0.3f;  // radius, less one cell of rasterisation slack
    for (const Vec3& p : tris) {
        EXPECT_LE(std::abs(p.x), 10 - margin);
        EXPECT_LE(std::abs(p.z), 10 - margin);
        // With the 0.3 margin the banned area round the hole is x from 3.7 to 8.3 and z from -8.3
        // to -3.7. For the wall it is |x| below 0.55 and |z| below 6.3, limited to y under 2.9 so
        // that a point on top of the wall does not count as inside it.
        const bool inHole = p.x > 4 - margin && p.x < 8 + margin && p.z > -8 - margin && p.z < -4 + margin;
        const bool inWall = std::abs(p.x) < 0.25f + margin && std::abs(p.z) < 6 + margin && p.y < 2.9f;
        EXPECT_FALSE(inHole) << p.x << " " << p.z;
        EXPECT_FALSE(inWall) << p.x << " " << p.z;
    }
}

class NavBakeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the tests apart. The seed can be the same from run to run, so
        // leftovers of an aborted run are deleted before the test starts.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorgo_nav_cache_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(NavBakeCacheTest, MemoryHitReturnsTheSameMeshWithoutBaking) {
    NavBakeCache cache;
    NavBakeResult first = cache.bake(test::floorWithWallAndHole());
    NavBakeResult again = cache.bake(test::floorWithWallAndHole());
    ASSERT_TRUE(first && again);
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(first.mesh.get(), again.mesh.get());
    EXPECT_EQ(cache.stats().bakes, 1);
    EXPECT_EQ(cache.stats().memoryHits, 1);

    NavMeshSettings narrow;
    // The geometry is unchanged, so the second bake shows that the settings are part of what the
    // cache looks up by.
    narrow.agentRadius = 0.3f;
    NavBakeResult other = cache.bake(test::floorWithWallAndHole(), narrow);
    ASSERT_TRUE(other);
    EXPECT_NE(other.mesh.get(), first.mesh.get());
    EXPECT_EQ(cache.stats().bakes, 2);
}

TEST_F(NavBakeCacheTest, FailedBakesAreNotCached) {
    NavBakeCache cache;
    EXPECT_FALSE(cache.bake(NavGeometry{}));
    EXPECT_FALSE(cache.bake(NavGeometry{}));
    // Both calls count as bakes: the failure of the first was not kept as an answer for the
    // second.
    EXPECT_EQ(cache.stats().bakes, 2);
}

TEST_F(NavBakeCacheTest, FileCacheSurvivesANewSession) {
    std::vector<std::uint8_t> tile;
    {
        // The block ends this cache before the next one opens the folder. The later cache starts
        // with empty memory, so its hit has to come from the file.
        NavBakeCache cache(folder_);
        NavBakeResult r = cache.bake(test::floorWithWallAndHole());
        ASSERT_TRUE(r) << r.error;
        tile = r.mesh->tileData();
        EXPECT_EQ(cache.stats().fileErrors, 0);
    }
    NavBakeCache later(folder_);
    NavBakeResult r = later.bake(test::floorWithWallAndHole());
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.fromCache);
    EXPECT_EQ(later.stats().bakes, 0);
    EXPECT_EQ(later.stats().fileHits, 1);
    EXPECT_EQ(r.mesh->tileData(), tile);
    NavQuery q(r.mesh);
    EXPECT_TRUE(q.nearestPoint({-5, 0, 0}).has_value());
}

TEST_F(NavBakeCacheTest, DamagedFileIsReportedAndRebaked) {
    const NavGeometry level = test::floorWithWallAndHole();
    {
        NavBakeCache cache(folder_);
        ASSERT_TRUE(cache.bake(level));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        // Opening for both reading and writing keeps the old contents, so two bytes are
        // overwritten in place and the file is not truncated. The loop damages each entry in the
        // folder, so the test need not know how the cache names its files.
        std::fstream f(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put('\x5a');
        f.put('\xa5');
    }
    NavBakeCache later(folder_);
    NavBakeResult r = later.bake(level);
    ASSERT_TRUE(r) << r.error;
    EXPECT_FALSE(r.fromCache);
    EXPECT_EQ(later.stats().fileErrors, 1);
    EXPECT_EQ(later.stats().bakes, 1);
    ASSERT_EQ(later.fileProblems().size(), 1u);
}

}  // namespace
}  // namespace vorgo
