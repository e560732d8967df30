/*
 * Checks which colliders collectStaticGeometry hands out and in what form. One scene holds a solid
 * wall, a terrain and three boxes that must be left out, and the results are gathered through
 * callbacks into lists to be counted and measured.
 */
#include "engine/physics/static_geometry.h"

#include "scene_fixture.h"

namespace vorgo {
namespace {

using test::PhysicsScene;

struct Collected {
    struct Box {
        Vec3 center, half;
        Quat rotation;
    };
    std::vector<Box> boxes;
    std::vector<std::array<Vec3, 3>> triangles;
};

// One callback receives boxes as centre, half extents and rotation, the other receives triangles
// corner by corner.
Collected collect(World& w) {
    Collected c;
    collectStaticGeometry(w, {[&](Vec3 ctr, Vec3 half, Quat rot) { c.boxes.push_back({ctr, half, rot}); },
                              [&](Vec3 a, Vec3 b, Vec3 d) { c.triangles.push_back({a, b, d}); }});
    return c;
}

TEST_F(PhysicsScene, StaticGeometryIsTheSolidCollidersWithoutBodies) {
    GameObject* wall = staticBox("Wall", {1, 2, 3}, {2, 4, 0.5f});
    wall->transform().setLocalScale({2, 1, 1});
    wall->transform().setRotation(Quat::euler(0, 90, 0));
    wall->getComponent<BoxCollider>()->center = {0, 1, 0};
    staticBox("Zone", {0, 0, 0}, {5, 5, 5}, true);
    GameObject* crate = staticBox("Crate", {0, 1, 0}, {1, 1, 1});
    // Even a kinematic body, which nothing pushes, takes its collider out of the static set.
    body(crate, true);
    staticBox("Off", {0, 0, 0}, {1, 1, 1})->setActive(false);
    GameObject* t = object("Terrain", {0, 0, 0});
    auto* terrain = addRegistered<TerrainCollider>(*t);
    terrain->size = {2, 1, 2};
    terrain->setHeights(3, std::vector<float>(9, 0.5f));

    // No step has run, so the geometry must come from the components as they stand.
    Collected c = collect(world);
    ASSERT_EQ(c.boxes.size(), 1u);
    // Size (2, 4, 0.5) times scale (2, 1, 1) is (4, 4, 0.5), halved. The turn is reported apart
    // and does not swap the extents.
    EXPECT_EQ(c.boxes[0].half, Vec3(2, 2, 0.25f));
    // Position 2 plus the collider's offset of 1; a turn about y leaves the height alone.
    EXPECT_NEAR(c.boxes[0].center.y, 3, 1e-5f);
    EXPECT_NEAR(angleBetween(c.boxes[0].rotation, Quat::euler(0, 90, 0)), 0, 1e-3f);
    // A 3 by 3 grid: 4 cells of 2 triangles, all facing up at 0.5 m.
    ASSERT_EQ(c.triangles.size(), 8u);
    for (auto& tri : c.triangles) {
        EXPECT_GT(cross(tri[1] - tri[0], tri[2] - tri[0]).y, 0);
        EXPECT_EQ(tri[0].y, 0.5f);
    }
}

} // namespace
} // namespace vorgo
