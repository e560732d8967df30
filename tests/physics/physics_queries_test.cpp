/*
 * Checks what rays, sphere casts and overlap tests report about colliders placed in a scene,
 * mainly by distance, layer mask and trigger setting. One group of tests shares a wall standing in
 * front of a kinematic target, so whatever makes a ray pass the wall shows up as a hit on the
 * target behind it. The other tests start from the plain scene and place their own boxes. Where a
 * test moves a box or changes its layer or active state, it steps the scene before querying again.
 */
#include "scene_fixture.h"

namespace vorgo {
namespace {

using test::PhysicsScene;

class Queries : public PhysicsScene {
protected:
    GameObject* wall = nullptr;
    GameObject* target = nullptr;
    void SetUp() override {
        wall = staticBox("Wall", {0, 1, 5}, {4, 2, 0.2f}, false, 8);
        target = object("Target", {0, 1, 10});
        box(target, {1, 1, 1});
        body(target, true);
    }
};

TEST_F(Queries, RayIsBlockedByAWallUnlessItsLayerIsMaskedOut) {
    auto hit = physics.raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, wall);
    EXPECT_EQ(hit->collider, wall->getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
    // The wall is centred at z 5 and 0.2 thick, so its near face is at 5 - 0.1 = 4.9. The target's
    // is at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.9f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);

    auto past = physics.raycast({0, 1, 0}, {0, 0, 1}, 100, ~layerBit(8));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->gameObject, target);
    EXPECT_EQ(past->rigidbody, target->getComponent<Rigidbody>());
    EXPECT_NEAR(past->distance, 9.5f, 1e-3f);

    // A length of 4.5 ends short of the wall's face at 4.9.
    EXPECT_FALSE(physics.raycast({0, 1, 0}, {0, 0, 1}, 4.5f));
    EXPECT_EQ(physics.raycastAll({0, 1, 0}, {0, 0, 1}).size(), 2u);
}

TEST_F(Queries, IgnoreRaycastLayerIsSkippedByDefault) {
    wall->setLayer(kIgnoreRaycastLayer);
    steps(1);
    auto hit = physics.raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, target);
    EXPECT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, 100, kAllLayers));
}

struct TriggerCase {
    const char* name;
    bool worldSetting;
    QueryTriggerInteraction query;
    bool hitsTheVolume;
};
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }


// Building on the wall scene gives a query that passes through the volume something solid to hit,
// so both outcomes name an object.
class TriggerHits : public Queries, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerHits, FollowTheSettingUnlessTheQuerySaysOtherwise) {
    staticBox("Volume", {0, 1, 2}, {2, 2, 1}, true);
    physics.setQueriesHitTriggers(GetParam().worldSetting);
    // The volume spans z 1.5 to 2.5, in front of the wall, so it is the nearest hit whenever
    // triggers count.
    const char* want = GetParam().hitsTheVolume ? "Volume" : "Wall";
    auto ray = physics.raycast({0, 1, 0}, {0, 0, 1}, 100, kDefaultRaycastLayers, GetParam().query);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->gameObject->name(), want);
    auto sweep = physics.sphereCast({0, 1, 0}, 0.2f, {0, 0, 1}, 100, kAllLayers, GetParam().query);
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->gameObject->name(), want);
}

INSTANTIATE_TEST_SUITE_P(
    All, TriggerHits,
    ::testing::Values(TriggerCase{"SettingOn", true, QueryTriggerInteraction::UseGlobal, true},
                      TriggerCase{"SettingOff", false, QueryTriggerInteraction::UseGlobal, false},
                      TriggerCase{"OffButCollide", false, QueryTriggerInteraction::Collide, true},
                      TriggerCase{"OnButIgnore", true, QueryTriggerInteraction::Ignore, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, DownwardSphereCastFindsTheGroundWithinItsLength) {
    floor();
    staticBox("Ledge", {3, 0.25f, 0}, {1, 0.5f, 1}, false, 9);
    // From 1 m up, radius 0.3: the sphere touches the floor after 0.7 m.
    auto hit = physics.sphereCast({0, 1, 0}, 0.3f, {0, -1, 0}, 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Floor");
    EXPECT_NEAR(hit->distance, 0.7f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    // The sphere needs 0.7 m to reach the floor, so a 0.5 m cast finds nothing.
    EXPECT_FALSE(physics.sphereCast({0, 1, 0}, 0.3f, {0, -1, 0}, 0.5f));
    // Over the ledge: the mask decides whether it or the floor below is found.
    EXPECT_EQ(physics.sphereCast({3, 2, 0}, 0.3f, {0, -1, 0}, 5)->gameObject->name(), "Ledge");
    // The ledge's top is at 0.5, met after 2 - 0.3 - 0.5 = 1.2 m; with layer 9 masked out the cast
    // goes on to the floor at 1.7 m.
    EXPECT_EQ(physics.sphereCast({3, 2, 0}, 0.3f, {0, -1, 0}, 5, ~layerBit(9))->gameObject->name(), "Floor");
}

TEST_F(PhysicsScene, QueriesSeeObjectsMadeThisFrameAndMovedSince) {
    GameObject* b = staticBox("Box", {0, 0, 5}, {1, 1, 1});
    // No step comes before this ray: a new box must be found at once.
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10));
    b->transform().setPosition({0, 5, 5});
    steps(1);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10));
    // Switched off before it returns to the ray's path, so the miss below can only come from its
    // being inactive.
    b->setActive(false);
    b->transform().setPosition({0, 0, 5});
    steps(1);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10));
}

TEST_F(PhysicsScene, DebugLinesOutlineTheColliders) {
    EXPECT_TRUE(physics.debugLines().empty());
    staticBox("Box", {0, 0, 5}, {1, 1, 1});
    auto lines = physics.debugLines();
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) EXPECT_NEAR(l.from.z, 5, 0.55f);
}

TEST_F(PhysicsScene, OverlapSphereListsTheCollidersItTouches) {
    staticBox("Near", {1, 0, 0}, {1, 1, 1});
    staticBox("Far", {5, 0, 0}, {1, 1, 1});
    // The near box starts at x 0.5, inside the 0.6 radius, though its centre at x 1 is not.
    auto found = physics.overlapSphere({0, 0, 0}, 0.6f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), "Near");
}

} // namespace
} // namespace vorgo
