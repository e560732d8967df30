/*
 * Casts rays and spheres into small physics worlds and asks them for overlaps, terrain heights and
 * closest points, comparing the answers with values worked out from the shapes' dimensions. Each
 * test fills a PhysicsWorld of its own and queries it without calling step, so colliders must be
 * found as soon as they are created, moved or destroyed. Cast directions are unit vectors, which
 * lets hit distances be compared directly with lengths in the scene. A cast passes colliders it
 * starts inside, a rule that several tests rely on.
 */
#include "physics_test_util.h"

#include <cmath>

namespace vorgo::phys {
namespace {

using test::ground;
using test::staticBox;

// Three thin walls across the +x axis at x = 2, 4, 6 on layers 0, 3 and 5.
class RayLayers : public ::testing::Test {
protected:
    // Must stay declared before walls: members are initialised in declaration order, and the wall
    // initialisers already add colliders to this world.
    PhysicsWorld w;
    ColliderId walls[3] = {staticBox(w, {2, 0, 0}, {0.1f, 2, 2}, {}, 0),
                           staticBox(w, {4, 0, 0}, {0.1f, 2, 2}, {}, 3),
                           staticBox(w, {6, 0, 0}, {0.1f, 2, 2}, {}, 5)};
};

TEST_F(RayLayers, MaskSelectsTheFirstWallOnItsLayers) {
    struct Case {
        LayerMask mask;
        int wall; // -1: no hit
    };
    // The walls stand one behind another, so removing a layer from the mask uncovers the next
    // wall: without layer 0 the ray reaches wall 1, and with layer 5 alone it goes through two
    // walls to wall 2. No wall is on layer 7.
    const Case cases[] = {
        {kAllLayers, 0},
        {layerBit(3) | layerBit(5), 1},
        {layerBit(5), 2},
        {layerBit(7), -1},
        {kDefaultRaycastLayers, 0},
    };
    for (const Case& c : cases) {
        auto hit = w.raycast({0, 0, 0}, {1, 0, 0}, 100, {.mask = c.mask});
        if (c.wall < 0) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << c.mask;
        EXPECT_EQ(hit->collider, walls[c.wall]);
        // The near face is 0.1 in front of the wall's centre and the walls are 2 apart: wall 1 is
        // hit at 1.9 + 2 = 3.9. The normal points back towards the ray's origin.
        EXPECT_NEAR(hit->distance, 1.9f + 2.0f * c.wall, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    }
}

TEST_F(RayLayers, MaxDistanceStopsShort) {
    // The first face is at 1.9, so a reach of 1.8 ends 0.1 before it and a reach of 2.0 ends
    // inside the wall.
    EXPECT_FALSE(w.raycast({0, 0, 0}, {1, 0, 0}, 1.8f));
    EXPECT_TRUE(w.raycast({0, 0, 0}, {1, 0, 0}, 2.0f));
}

TEST_F(RayLayers, RaycastAllGivesEachColliderOnceNearestFirst) {
    auto hits = w.raycastAll({0, 0, 0}, {1, 0, 0}, 100);
    // Fatal on a mismatch, because the loop below indexes three hits.
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hits[size_t(i)].collider, walls[i]);
    EXPECT_EQ(w.raycastAll({0, 0, 0}, {1, 0, 0}, 100, {.mask = layerBit(3)}).size(), 1u);
}

TEST(Raycast, WallBlocksTheViewOfABodyBehindIt) {
    PhysicsWorld w;
    auto target = test::boxBody(w, {0, 1, 10}, {0.5f, 0.5f, 0.5f}, 1, true);
    // Shows that the target can be hit before the wall exists; otherwise the later hit on the wall
    // would not prove that it blocks anything.
    ASSERT_EQ(w.raycast({0, 1, 0}, {0, 0, 1}, 20)->collider, target.collider);
    ColliderId wall = staticBox(w, {0, 1, 5}, {3, 3, 0.05f});
    auto hit = w.raycast({0, 1, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // The wall's near face is at 5 - 0.05 = 4.95. The ray starts at z = 0, so the distance and the
    // point's z are the same number.
    EXPECT_NEAR(hit->distance, 4.95f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.95f, 1e-3f);
    // The wall was made without a body, so the hit carries a null body handle, while the collider
    // handle still identifies it.
    EXPECT_TRUE(hit->body.isNull());
}

TEST(Raycast, TriggersFollowTheWorldSettingUnlessOverridden) {
    PhysicsWorld w;
    ColliderId zone = staticBox(w, {0, 0, 3}, {1, 1, 1}, {}, 0, true);
    ColliderId wall = staticBox(w, {0, 0, 8}, {1, 1, 0.1f});
    // Reads the collider without testing the hit, which works because the wall at z = 8 is there
    // to stop the ray in each mode. The zone spans z 2..4 and so comes first whenever triggers
    // count.
    auto first = [&](QueryTriggers mode) { return w.raycast({0, 0, 0}, {0, 0, 1}, 20, {.triggers = mode})->collider; };
    EXPECT_EQ(first(QueryTriggers::UseWorldSetting), zone);
    EXPECT_EQ(first(QueryTriggers::Ignore), wall);
    // Until here the world's own setting let queries hit triggers. Changing it affects queries
    // that defer to it; an explicit Collide still finds the zone.
    w.setQueriesHitTriggers(false);
    EXPECT_EQ(first(QueryTriggers::UseWorldSetting), wall);
    EXPECT_EQ(first(QueryTriggers::Collide), zone);
}

TEST(Raycast, StartingInsideAColliderPassesThroughIt) {
    PhysicsWorld w;
    ColliderId around = staticBox(w, {0, 0, 0}, {1, 1, 1});
    ColliderId ahead = staticBox(w, {0, 0, 5}, {1, 1, 1});
    // The ray leaves the first box through its face at z = 1, and that exit is not reported
    // either: the hit is the second box, entered at z = 4.
    auto hit = w.raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ahead);
    EXPECT_NE(hit->collider, around);
    // And an explicitly ignored collider is passed too.
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 20, {.ignore = ahead}));
}

// A ray from inside a sphere or a capsule (deep inside, or just inside its surface, where
// it is tested in the shape's own frame) leaves it and hits the wall beyond; the same
// shapes on a moving body's object (a walker's own body and catch sphere) likewise.
TEST(Raycast, StartingInsideASphereOrCapsuleHitsWhatLiesBeyond) {
    struct Case {
        const char* what;
        ColliderShape shape;
        Quat rotation;
        Vec3 from, direction;
    };
    // A capsule's second number is its full height, caps included. With r = 0.5 and height 2, the
    // cap centres are at y = -0.5 and 0.5 and the lowest point at -1. The factor 0.9995 puts a
    // start 0.25 mm below the surface.
    const float r = 0.5f;
    const Case cases[] = {
        {"sphere, at its centre", SphereShape{r}, {}, {0, 0, 0}, {0, -1, 0}},
        {"sphere, just inside", SphereShape{r}, {}, {0, -0.9995f * r, 0}, {0, -1, 0}},
        {"sphere, sideways", SphereShape{r}, {}, {0.3f, 0, 0}, {0, -0.6f, 0.8f}},
        {"upright capsule, in its middle", CapsuleShape{r, 2}, {}, {0, 0.3f, 0}, {0, -1, 0}},
        {"upright capsule, just inside its cap", CapsuleShape{r, 2}, {}, {0, -0.5f - 0.9995f * r, 0},
         {0, -1, 0}},
        {"upright capsule, just inside its side", CapsuleShape{r, 2}, {}, {0.9995f * r, 0, 0}, {0, -1, 0}},
        {"lying capsule", CapsuleShape{r, 2}, Quat::euler(0, 0, 90), {0.6f, 0.1f, 0}, {0, -1, 0}},
        {"turned capsule, slanted ray", CapsuleShape{r, 2}, Quat::euler(30, 20, 40), {0, 0, 0},
         {0.3f, -0.9f, 0.3f}},
    };
    for (const Case& c : cases) {
        // Runs each case twice: with the rotation on a free collider, then with the rotation on a
        // body whose collider has none. Both give the same shape in the world, so the expected
        // distance does not change.
        for (bool onBody : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (onBody ? ", on a body" : ""));
            PhysicsWorld w;
            ColliderId wall = staticBox(w, {0, -4, 0}, {20, 0.5f, 20});
            if (onBody) {
                auto body =
                    *w.createBody({.position = {0, 0, 0}, .rotation = c.rotation, .freezeRotation = true});
                w.createCollider({.shape = c.shape}, body);
                // With a radius of 1.5 this trigger encloses all the start points. Queries hit
                // triggers by default, so it too must be passed because the ray starts inside it.
                w.createCollider({.shape = SphereShape{1.5f}, .trigger = true}, body);
            } else {
                w.createCollider({.shape = c.shape, .center = {}, .rotation = c.rotation});
            }
            // The slanted direction {0.3, -0.9, 0.3} has length 0.995, and the distance formula
            // below needs a unit vector.
            const Vec3 dir = c.direction.normalized();
            auto hit = w.raycast(c.from, dir, 20);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider, wall);
            // The wall's top is at -4 + 0.5 = -3.5; dividing the drop by dir.y gives the length
            // along the ray. The sideways case drops 3.5 at 0.6 per metre: 5.833.
            EXPECT_NEAR(hit->distance, (-3.5f - c.from.y) / dir.y, 1e-4f);
            // One hit in all means that neither the shape nor the trigger around it was added
            // behind the wall.
            EXPECT_EQ(w.raycastAll(c.from, dir, 20).size(), 1u);
        }
    }
}

// Rays at turned boxes, spheres and upright and lying capsules: where they enter, the
// normal there, and the near misses just past an edge or a cap.
TEST(Raycast, EntersEachPrimitiveWhereItsSurfaceIs) {
    struct Case {
        const char* what;
        ColliderShape shape;
        Quat rotation;
        Vec3 origin, direction;
        float distance; // < 0: a miss
        Vec3 normal;
    };
    const float s = std::sqrt(0.5f);
    // Distances run from the origin to the surface. The box turned by 45 degrees has its edge at
    // sqrt(2) from the centre, so the ray from x = -5 enters at 3.586. Its normal is left zero,
    // because two faces meet there and neither is the one right answer. The lying capsule of
    // height 3 ends at x = -1.5, hence 6 - 1.5 = 4.5.
    const Case cases[] = {
        {"box face", BoxShape{{1, 2, 3}}, {}, {-5, 0.5f, 1}, {1, 0, 0}, 4, {-1, 0, 0}},
        {"box top from above", BoxShape{{1, 2, 3}}, {}, {0.9f, 9, -2.9f}, {0, -1, 0}, 7, {0, 1, 0}},
        {"box just past its edge", BoxShape{{1, 2, 3}}, {}, {1.01f, 9, 0}, {0, -1, 0}, -1, {}},
        {"turned box corner-on", BoxShape{{1, 1, 1}}, Quat::euler(0, 45, 0), {-5, 0, 0}, {1, 0, 0}, 5 - std::sqrt(2.0f), {}},
        {"turned box face", BoxShape{{1, 1, 1}}, Quat::euler(0, 45, 0), {-5, 0, -5}, {s, 0, s}, std::sqrt(50.0f) - 1, {-s, 0, -s}},
        {"sphere", SphereShape{2}, {}, {0, 0, -10}, {0, 0, 1}, 8, {0, 0, -1}},
        {"sphere grazed", SphereShape{2}, {}, {2.01f, 0, -10}, {0, 0, 1}, -1, {}},
        {"capsule side", CapsuleShape{0.5f, 3}, {}, {-4, 0.9f, 0}, {1, 0, 0}, 3.5f, {-1, 0, 0}},
        {"capsule cap from below", CapsuleShape{0.5f, 3}, {}, {0, -6, 0}, {0, 1, 0}, 4.5f, {0, -1, 0}},
        {"capsule past the cap", CapsuleShape{0.5f, 3}, {}, {0.45f, 2.0f, -4}, {0, 0, 1}, -1, {}},
        {"capsule lying down", CapsuleShape{0.5f, 3}, Quat::euler(0, 0, 90), {-6, 0, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld w;
        ColliderId id = *w.createCollider({.shape = c.shape, .center = {}, .rotation = c.rotation});
        auto hit = w.raycast(c.origin, c.direction, 20);
        // A miss ends the case here, so the compound below is tried with the hitting rays alone.
        if (c.distance < 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, id);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR((hit->point - (c.origin + c.direction * c.distance)).length(), 0.0f, 1e-4f);
        // A zero normal in the table means that the direction is not checked.
        if (c.normal != Vec3{}) {
            EXPECT_NEAR((hit->normal - c.normal).length(), 0.0f, 1e-4f);
        }
        // The same collider off a body's origin: a compound, which Bullet casts itself
        // (iteratively, to a millimetre or so).
        auto body = *w.createBody({.position = {0, -1, 0}, .kinematic = true});
        // The replacement will fill the same space, so the first collider has to go or it could
        // take the hit.
        w.destroyCollider(id);
        // The offset of +1 cancels the body's y of -1, which puts the shape back where it was and
        // keeps the expected distance valid.
        ColliderId on = *w.createCollider({.shape = c.shape, .center = {0, 1, 0}, .rotation = c.rotation}, body);
        auto again = w.raycast(c.origin, c.direction, 20);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->collider, on);
        EXPECT_NEAR(again->distance, c.distance, 2e-3f);
    }
}

TEST(Raycast, HitsTheRightColliderOfACompound) {
    PhysicsWorld w;
    auto body = *w.createBody({.position = {0, 0, 5}, .kinematic = true});
    ColliderId left = *w.createCollider({.shape = BoxShape{{0.5f, 0.5f, 0.5f}}, .center = {-2, 0, 0}, .layer = 1}, body);
    ColliderId right = *w.createCollider({.shape = SphereShape{0.5f}, .center = {2, 0, 0}, .layer = 4}, body);
    EXPECT_EQ(w.raycast({-2, 0, 0}, {0, 0, 1}, 20)->collider, left);
    EXPECT_EQ(w.raycast({2, 0, 0}, {0, 0, 1}, 20)->collider, right);
    // The mask is tested against the layer of the single collider, not the body: the sphere is on
    // layer 4, so a mask of layer 1 misses it although its sibling box is on that layer.
    EXPECT_FALSE(w.raycast({2, 0, 0}, {0, 0, 1}, 20, {.mask = layerBit(1)}));
    EXPECT_EQ(w.raycast({2, 0, 0}, {0, 0, 1}, 20)->body, body);
}

TEST(Raycast, StartingOnASurfaceCountsAsInsideAndJustAboveItHits) {
    // Each primitive's top at y = 1; rays straight down from a small gap above it. A start
    // within 1e-5 of the surface is inside (no hit); the walk's own outside test must agree
    // with that on either side of its 1 mm shortcut.
    struct Shape {
        const char* name;
        ColliderSettings settings;
    };
    // The centres differ so that each top comes out at y = 1: the upright capsule at 0.2 + 1.6 /
    // 2, the lying one at 0.7 + its radius of 0.3.
    const Shape shapes[] = {
        {"box", {.shape = BoxShape{{0.5f, 0.5f, 0.5f}}, .center = {0, 0.5f, 0}}},
        {"sphere", {.shape = SphereShape{0.5f}, .center = {0, 0.5f, 0}}},
        {"upright capsule", {.shape = CapsuleShape{0.3f, 1.6f}, .center = {0, 0.2f, 0}}},
        {"lying capsule", {.shape = CapsuleShape{0.3f, 1.6f}, .center = {0, 0.7f, 0}, .rotation = Quat::euler(0, 0, 90)}},
        {"turned box", {.shape = BoxShape{{0.5f, 0.5f, 0.5f}}, .center = {0, 0.5f, 0}, .rotation = Quat::euler(0, 30, 0)}},
    };
    // The gaps bracket both limits: 0 and 4e-6 are within 1e-5 of the surface, 2e-4 and 9e-4 are
    // between that and 1 mm, and the last two are above 1 mm.
    const struct {
        float gap;
        bool hit;
    } starts[] = {{0, false}, {4e-6f, false}, {2e-4f, true}, {9e-4f, true}, {2e-3f, true}, {0.3f, true}};
    for (const Shape& shape : shapes) {
        PhysicsWorld w;
        ColliderId id = *w.createCollider(shape.settings);
        for (const auto& start : starts) {
            const Vec3 from{0, 1 + start.gap, 0};
            auto hit = w.raycast(from, {0, -1, 0}, 5);
            EXPECT_EQ(bool(hit), start.hit) << shape.name << ", gap " << start.gap;
            // raycastAll has to draw the line between inside and outside at the same gap as
            // raycast.
            EXPECT_EQ(w.raycastAll(from, {0, -1, 0}, 5).size(), start.hit ? 1u : 0u) << shape.name;
            if (!hit) continue;
            EXPECT_EQ(hit->collider, id);
            EXPECT_NEAR(hit->distance, start.gap, 1e-4f) << shape.name << ", gap " << start.gap;
            EXPECT_GT(hit->normal.y, 0.99f) << shape.name;
        }
    }
}

TEST(SphereCast, DownOntoARotatedBoxFindsTheTopFace) {
    struct Case {
        const char* name;
        Quat rotation;
        float expectedCentreY; // where the sphere centre stops
    };
    // On a tilted face the sphere touches when its centre is hy + r = 1 from the box's centre
    // along the face normal. The centre descends on the vertical through the box's centre, so the
    // height above it is 1 / cos(tilt): at 30 degrees 1.155, which stops the centre at y = 2.155
    // after 3.845 of travel. Turning about y does not change the tilt.
    const float r = 0.5f, hy = 0.5f, cy = 1.0f;
    const Case cases[] = {
        {"turned about y", Quat::euler(0, 37, 0), cy + hy + r},
        {"tilted about z", Quat::euler(0, 0, 30), cy + (hy + r) / std::cos(30 * kDeg2Rad)},
        {"tilted and turned", Quat::euler(20, 60, 0), cy + (hy + r) / std::cos(20 * kDeg2Rad)},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        // The half extents of 2 keep the contact on the top face: at 30 degrees it lies about 0.58
        // from the face's middle.
        ColliderId box = staticBox(w, {0, cy, 0}, {2, hy, 2}, c.rotation);
        auto hit = w.sphereCast({0, 6, 0}, r, {0, -1, 0}, 10);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider, box);
        EXPECT_NEAR(hit->distance, 6 - c.expectedCentreY, 2e-3f) << c.name;
        Vec3 faceNormal = c.rotation * Vec3::up();
        EXPECT_GT(dot(hit->normal, faceNormal), 0.999f) << c.name;
        // The point lies on the box's top face.
        EXPECT_NEAR(dot(hit->point - Vec3{0, cy, 0}, faceNormal), hy, 2e-3f) << c.name;
    }
}

TEST(SphereCast, PassesCollidersItStartsIn) {
    PhysicsWorld w;
    ground(w);
    auto body = test::boxBody(w, {0, 1, 0}, {0.4f, 1, 0.4f}, 1, true); // stands for the caster's own body
    auto hit = w.sphereCast({0, 1, 0}, 0.3f, {0, -1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NE(hit->collider, body.collider);
    // The sphere starts wholly inside the box, which spans y 0..2. It stops on the ground with its
    // centre one radius up, at 0.3, so it travels 1 - 0.3 = 0.7.
    EXPECT_NEAR(hit->distance, 0.7f, 2e-3f);
    EXPECT_NEAR(hit->point.y, 0.0f, 2e-3f);
}

TEST(Overlap, SphereFindsWhatItTouchesOnly) {
    PhysicsWorld w;
    ColliderId near = staticBox(w, {1.2f, 0, 0}, {0.5f, 0.5f, 0.5f});
    ColliderId other = staticBox(w, {-1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, {}, 3);
    staticBox(w, {0, 0, 3}, {0.5f, 0.5f, 0.5f});
    // Within the bounding box reach of a rotated box but not touching it.
    staticBox(w, {0, 1.25f, 1.25f}, {0.5f, 0.5f, 0.5f}, Quat::euler(45, 0, 0));
    // The rotated box turns a face towards the origin. Its centre is 1.768 away, so that face is
    // at 1.268, outside the radius of 1, while its axis-aligned bounds begin at 0.543 in y and z,
    // only 0.768 away. A test of bounds alone would report it.
    auto found = w.overlapSphere({0, 0, 0}, 1.0f);
    std::vector<ColliderId> expected{near, other};
    // The vectors are compared element by element, and overlapSphere returns its colliders in
    // ascending handle order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 1.0f, {.mask = layerBit(3)}), std::vector<ColliderId>{other});
}

TEST(HeightField, SamplesMatchAPlaneAndTheCollisionSurface) {
    PhysicsWorld w;
    // A plane h = 0.5 x + 0.25 z is reproduced exactly by any triangulation.
    HeightFieldShape plane{5, 4, 2.0f, 1.5f, {}};
    // Heights are stored row by row with x running fastest; swapping the loops would give a
    // different surface.
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 5; ++x) plane.heights.push_back(0.5f * (x * 2.0f) + 0.25f * (z * 1.5f));
    ColliderId flat = *w.createCollider({.shape = plane, .center = {10, 1, 20}});
    // The collider's centre places the field's low corner, not its middle, so local (3.3, 2.2) is
    // sampled: 1 + 1.65 + 0.55 = 3.2.
    EXPECT_NEAR(*w.heightAt(flat, 10 + 3.3f, 20 + 2.2f), 1 + 0.5f * 3.3f + 0.25f * 2.2f, 1e-4f);
    // The field covers x 10..18 and z 20..24.5, since 5 by 4 samples make 4 by 3 cells. Both
    // points are 0.1 outside, where there is no height, not a clamped one.
    EXPECT_FALSE(w.heightAt(flat, 9.9f, 21));
    EXPECT_FALSE(w.heightAt(flat, 11, 20 + 4.6f));

    // A bumpy field: the sample agrees with a ray cast onto the collision surface.
    HeightFieldShape bumps{6, 6, 1.0f, 1.0f, {}};
    for (int z = 0; z < 6; ++z)
        for (int x = 0; x < 6; ++x) bumps.heights.push_back(float((x * 7 + z * 3) % 5) * 0.4f);
    ColliderId terrain = *w.createCollider({.shape = bumps, .center = {-3, 0, -3}});
    // The cells are not flat, so the sample and the ray agree only if both split a cell into the
    // same triangles. The last spot is 0.01 inside the far corner at (2, 2).
    const Vec2 spots[] = {{0.1f, 0.1f}, {-2.7f, 1.6f}, {1.45f, -0.55f}, {0.9f, 0.95f}, {1.99f, 1.99f}};
    for (Vec2 s : spots) {
        std::optional<float> h = w.heightAt(terrain, s.x, s.y);
        ASSERT_TRUE(h);
        auto hit = w.raycast({s.x, 10, s.y}, {0, -1, 0}, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, terrain);
        EXPECT_NEAR(*h, hit->point.y, 2e-3f) << s.x << ", " << s.y;
    }
    EXPECT_FALSE(w.heightAt(ground(w), 0, 0)); // not a terrain
}

TEST(ClosestPoint, OnEachShapeInsideAndOut) {
    PhysicsWorld w;
    ColliderId box = staticBox(w, {10, 0, 0}, {1, 2, 3}, Quat::euler(0, 90, 0));
    ColliderId ball = *w.createCollider({.shape = SphereShape{2}, .center = {0, 10, 0}});
    ColliderId pill = *w.createCollider({.shape = CapsuleShape{0.5f, 3}, .center = {0, 0, 10}});
    struct Case {
        ColliderId collider;
        Vec3 query, expected;
    };
    // The box's half extents of 1 and 3 change places under the quarter turn, so it spans x 7..13
    // and z -1..1. The pill's straight part runs from y -1 to 1 and its cap ends at 1.5.
    const Case cases[] = {
        {box, {10.5f, 0, 0.5f}, {10.5f, 0, 0.5f}},   // inside stays put
        {box, {20, 0, 0}, {13, 0, 0}},               // the turned box is 3 deep along x
        {box, {10, 5, 5}, {10, 2, 1}},               // an edge
        {ball, {0, 10, 5}, {0, 10, 2}},
        {ball, {0, 10.5f, 0}, {0, 10.5f, 0}},
        {pill, {3, 0.5f, 10}, {0.5f, 0.5f, 10}},     // beside the straight part
        {pill, {0, 5, 10}, {0, 1.5f, 10}},           // over the cap
    };
    for (const Case& c : cases) {
        std::optional<Vec3> p = w.closestPoint(c.collider, c.query);
        ASSERT_TRUE(p);
        EXPECT_NEAR((*p - c.expected).length(), 0.0f, 1e-4f)
            << "query " << c.query.x << "," << c.query.y << "," << c.query.z;
    }
    // A null handle gives an empty result, not a point at the origin.
    EXPECT_FALSE(w.closestPoint(ColliderId{}, {}));
}

TEST(ClosestPoint, FollowsABodyAndItsOffset) {
    PhysicsWorld w;
    auto body = *w.createBody({.position = {0, 5, 0}, .kinematic = true});
    ColliderId c = *w.createCollider({.shape = SphereShape{1}, .center = {2, 0, 0}}, body);
    // The sphere's centre is the body's position plus the offset, (2, 5, 0); one radius towards
    // the query gives x = 3.
    EXPECT_NEAR((*w.closestPoint(c, {10, 5, 0}) - Vec3{3, 5, 0}).length(), 0.0f, 1e-4f);
    w.setPose(body, {0, 0, 0}, Quat::euler(0, 90, 0)); // the offset turns to -z
    // No step runs after setPose, so the query must use the new pose at once: the centre is now
    // (0, 0, -2) and the nearest point one radius further, at z = -3.
    EXPECT_NEAR((*w.closestPoint(c, {0, 0, -10}) - Vec3{0, 0, -3}).length(), 0.0f, 1e-4f);
}

} // namespace
} // namespace vorgo::phys
