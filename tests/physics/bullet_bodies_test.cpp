#include "physics_test_util.h"

#include <cmath>

namespace vorgo::phys {
namespace {

using test::boxBody;
using test::ground;
using test::stepFor;

TEST(Bodies, FallingBoxLandsRestsAndReportsOneContact) {
    PhysicsWorld w;
    ColliderId floor = ground(w);
    auto box = boxBody(w, {0, 3, 0});
    int enters = 0, leaves = 0, stays = 0;
    float impactSpeed = 0;
    for (int i = 0; i < 200; ++i) {
        w.step(w.fixedTimeStep());
        for (const ContactEvent& e : w.contactEvents()) {
            ASSERT_TRUE((e.a == floor && e.b == box.collider) || (e.a == box.collider && e.b == floor));
            if (e.phase == ContactPhase::Enter) {
                ++enters;
                impactSpeed = std::fabs(e.relativeVelocity.y);
                ASSERT_GT(e.pointCount, 0);
                // The normal points from b to a: up when the box is a.
                float up = e.a == box.collider ? 1.0f : -1.0f;
                EXPECT_NEAR(e.points[0].normal.y, up, 1e-3f);
            }
            if (e.phase == ContactPhase::Stay) ++stays;
            if (e.phase == ContactPhase::Leave) ++leaves;
        }
    }
    EXPECT_NEAR(w.position(box.body).y, 0.5f, 0.02f);
    EXPECT_LT(w.speed(box.body), 0.05f);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 0);
    EXPECT_GT(stays, 100);
    // Fell 2.5 m: about 7 m/s at impact.
    EXPECT_NEAR(impactSpeed, std::sqrt(2 * 9.81f * 2.5f), 0.5f);
}

std::vector<float> simulateScene() {
    PhysicsWorld w;
    ground(w);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 6; ++i) bodies.push_back(boxBody(w, {0.1f * i, 0.5f + 1.05f * i, 0.05f * i}).body);
    auto ball = w.createBody({.position = {-4, 1, 0}, .mass = 2});
    w.createCollider({.shape = SphereShape{0.4f}}, *ball);
    w.setVelocity(*ball, {12, 2, 0});
    w.addTorque(bodies[2], {0, 5, 0}, ForceMode::Impulse);
    bodies.push_back(*ball);
    stepFor(w, 4);
    std::vector<float> state;
    for (BodyId b : bodies) {
        Vec3 p = w.position(b);
        Quat q = w.rotation(b);
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
}

TEST(Bodies, IdenticalWorldsRunIdentically) {
    std::vector<float> first = simulateScene();
    std::vector<float> second = simulateScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
    // The ball really hit the stack, or the comparison proves little.
    EXPECT_GT(std::fabs(first[0] - 0.0f) + std::fabs(first[7 * 5]), 0.01f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed; // after one 0.02 s step of a 2 kg body pushed with 10
};
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }


class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirModeSays) {
    PhysicsWorld w;
    auto b = boxBody(w, {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
    w.setUseGravity(b.body, false);
    w.addForce(b.body, {10, 0, 0}, GetParam().mode);
    w.step(0.02f);
    EXPECT_NEAR(w.velocity(b.body).x, GetParam().expectedSpeed, 1e-4f);
    // Forces last one step; impulses stay in the velocity.
    w.step(0.02f);
    EXPECT_NEAR(w.velocity(b.body).x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(Bodies, ForceAtPointOffCentreSpinsTheBody) {
    PhysicsWorld w;
    auto b = boxBody(w, {0, 10, 0});
    w.setUseGravity(b.body, false);
    w.addForceAtPosition(b.body, {0, 0, 1}, {1, 10, 0}, ForceMode::Impulse);
    w.step(0.02f);
    EXPECT_NEAR(w.velocity(b.body).z, 1.0f, 1e-4f);
    // Pushing +z at +x turns the body about -y.
    EXPECT_LT(w.angularVelocity(b.body).y, -0.1f);
}

TEST(Bodies, DragSlowsByOneOverOnePlusDragTimesStep) {
    PhysicsWorld w;
    auto b = boxBody(w, {0, 10, 0});
    w.setUseGravity(b.body, false);
    w.setDrag(b.body, 3);
    w.setAngularDrag(b.body, 1);
    w.setVelocity(b.body, {10, 0, 0});
    w.setAngularVelocity(b.body, {0, 4, 0});
    w.step(0.02f);
    EXPECT_NEAR(w.velocity(b.body).x, 10 / (1 + 3 * 0.02f), 1e-4f);
    EXPECT_NEAR(w.angularVelocity(b.body).y, 4 / (1 + 1 * 0.02f), 1e-4f);
}

TEST(Bodies, ConstantForceActsEveryStepUntilCleared) {
    PhysicsWorld w;
    auto b = boxBody(w, {0, 10, 0});
    w.setUseGravity(b.body, false);
    w.setConstantForce(b.body, {.force = {0, 11, 0}});
    for (int i = 0; i < 10; ++i) w.step(0.02f);
    EXPECT_NEAR(w.velocity(b.body).y, 11 * 0.2f, 1e-3f);
    w.setConstantForce(b.body, {});
    for (int i = 0; i < 10; ++i) w.step(0.02f);
    EXPECT_NEAR(w.velocity(b.body).y, 11 * 0.2f, 1e-3f);
}

TEST(Bodies, FreezeRotationKeepsTorqueFromTurningIt) {
    PhysicsWorld w;
    auto b = boxBody(w, {0, 10, 0});
    w.setUseGravity(b.body, false);
    w.setFreezeRotation(b.body, true);
    w.addTorque(b.body, {0, 10, 0}, ForceMode::Impulse);
    w.addForceAtPosition(b.body, {0, 0, 5}, {1, 10, 0}, ForceMode::Impulse);
    stepFor(w, 0.5f);
    EXPECT_EQ(w.angularVelocity(b.body), Vec3{});
    EXPECT_NEAR(angleBetween(w.rotation(b.body), Quat{}), 0.0f, 1e-3f);
}

TEST(Bodies, KinematicBodyIgnoresGravityAndForcesButPushesOthers) {
    PhysicsWorld w;
    ground(w);
    auto pusher = boxBody(w, {-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1, true);
    auto loose = boxBody(w, {0, 0.5f, 0});
    stepFor(w, 0.5f);
    w.addForce(pusher.body, {0, 1000, 0}, ForceMode::Impulse);
    Vec3 p = w.position(pusher.body);
    for (int i = 1; i <= 50; ++i) {
        w.moveKinematic(pusher.body, p + Vec3{0.04f * i, 0, 0}, {});
        w.step(0.02f);
    }
    EXPECT_NEAR(w.position(pusher.body).x, 0.0f, 1e-4f);
    EXPECT_NEAR(w.position(pusher.body).y, 0.5f, 1e-4f);
    EXPECT_NEAR(w.velocity(pusher.body).x, 2.0f, 1e-3f);
    EXPECT_GT(w.position(loose.body).x, 0.8f);
}

TEST(Bodies, TeleportMovesWithoutVelocity) {
    PhysicsWorld w;
    auto k = boxBody(w, {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1, true);
    w.setPose(k.body, {10, 5, 0}, Quat::euler(0, 90, 0));
    w.step(0.02f);
    EXPECT_EQ(w.position(k.body), (Vec3{10, 5, 0}));
    EXPECT_NEAR(w.velocity(k.body).length(), 0.0f, 1e-5f);
}

TEST(Bodies, RestingBodySleepsAndWakesWhenItsSupportGoes) {
    PhysicsWorld w;
    ColliderId support = test::staticBox(w, {0, -0.5f, 0}, {2, 0.5f, 2});
    auto b = boxBody(w, {0, 0.6f, 0});
    stepFor(w, 4);
    EXPECT_TRUE(w.isSleeping(b.body));
    w.destroyCollider(support);
    stepFor(w, 0.5f);
    EXPECT_FALSE(w.isSleeping(b.body));
    EXPECT_LT(w.position(b.body).y, 0.0f);
}

TEST(Bodies, SwitchingKinematicOffLetsTheBodyFall) {
    PhysicsWorld w;
    auto b = boxBody(w, {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1, true);
    stepFor(w, 0.5f);
    EXPECT_EQ(w.position(b.body).y, 5.0f);
    w.setKinematic(b.body, false);
    stepFor(w, 0.5f);
    EXPECT_LT(w.position(b.body).y, 4.0f);
}

TEST(Bodies, CompoundBodyKeepsItsCollidersApartAndStandsOnBoth) {
    PhysicsWorld w;
    ground(w);
    auto body = *w.createBody({.position = {0, 2, 0}, .mass = 2});
    w.createCollider({.shape = BoxShape{{0.25f, 0.25f, 0.25f}}, .center = {-1, 0, 0}}, body);
    w.createCollider({.shape = BoxShape{{0.25f, 0.25f, 0.25f}}, .center = {1, 0, 0}}, body);
    stepFor(w, 3);
    EXPECT_NEAR(w.position(body).y, 0.25f, 0.03f);
    EXPECT_NEAR(angleBetween(w.rotation(body), Quat{}), 0.0f, 2.0f);
}

// A capsule standing on its feet, as the walking bodies are: the object's origin is at
// the feet, the collider above it. Turning the object (a teleport, as the game does each
// step) must turn it about that origin, and the pose read back is the object's.
TEST(Bodies, UprightBodyOfOneOffsetColliderReportsTheObjectsPose) {
    PhysicsWorld w;
    ground(w);
    auto body = *w.createBody({.position = {0, 1, 0}, .freezeRotation = true});
    ColliderId capsule =
        *w.createCollider({.shape = CapsuleShape{0.4f, 1.8f}, .center = {0, 0.9f, 0.2f}}, body);
    stepFor(w, 1.5f);
    EXPECT_NEAR(w.position(body).y, 0.0f, 0.03f);
    EXPECT_NEAR(w.worldPosition(capsule).y, 0.9f, 0.03f);
    const Quat turned = Quat::euler(0, 90, 0);
    w.setPose(body, {3, 0.01f, 0}, turned);
    EXPECT_NEAR(w.position(body).x, 3.0f, 1e-5f);
    EXPECT_NEAR(angleBetween(w.rotation(body), turned), 0.0f, 0.1f);
    EXPECT_NEAR((w.worldPosition(capsule) - (Vec3{3, 0.01f, 0} + turned * Vec3{0, 0.9f, 0.2f})).length(), 0.0f, 1e-4f);
    // Pushed along, it slides on its foot without tipping or sinking.
    w.setVelocity(body, {2, 0, 0});
    stepFor(w, 1.0f);
    EXPECT_GT(w.position(body).x, 3.3f);
    EXPECT_NEAR(w.position(body).y, 0.0f, 0.03f);
    EXPECT_NEAR(angleBetween(w.rotation(body), turned), 0.0f, 0.1f);
    // Free to turn again: the collider stays where it was on the object.
    w.setFreezeRotation(body, false);
    EXPECT_NEAR((w.worldPosition(capsule) - (w.position(body) + w.rotation(body) * Vec3{0, 0.9f, 0.2f})).length(), 0.0f,
                1e-4f);
}

// The walking bodies turn in place every step (a pose with only a new heading). That must
// not disturb what they touch: the floor contact and the catch sphere's stay go on, and a
// box against the capsule is neither pushed nor let go.
TEST(Bodies, UprightCapsuleTurningInPlaceKeepsItsContactsAndWakesNothing) {
    PhysicsWorld w;
    ColliderId floor = ground(w);
    auto body = *w.createBody({.position = {0, 0, 0}, .freezeRotation = true});
    ColliderId capsule = *w.createCollider({.shape = CapsuleShape{0.4f, 1.8f}, .center = {0, 0.9f, 0}}, body);
    ColliderId sphere = *w.createCollider({.shape = SphereShape{0.6f}, .center = {0, 0.9f, 0}, .trigger = true}, body);
    auto box = boxBody(w, {0.65f, 0.25f, 0}, {0.25f, 0.25f, 0.25f});
    stepFor(w, 3);
    const Vec3 stand = w.position(body), boxAt = w.position(box.body);
    int floorLeaves = 0, floorStays = 0, sphereExits = 0, sphereStays = 0;
    for (int i = 1; i <= 120; ++i) {
        w.setPose(body, w.position(body), Quat::euler(0, 3.0f * i, 0));
        w.step(w.fixedTimeStep());
        for (const ContactEvent& e : w.contactEvents()) {
            if ((e.a == capsule && e.b == floor) || (e.a == floor && e.b == capsule)) {
                floorLeaves += e.phase == ContactPhase::Leave;
                floorStays += e.phase == ContactPhase::Stay;
            }
        }
        for (const TriggerEvent& e : w.triggerEvents()) {
            if (e.trigger == sphere && e.other == box.collider) {
                sphereExits += e.phase == ContactPhase::Leave;
                sphereStays += e.phase == ContactPhase::Stay;
            }
        }
    }
    EXPECT_EQ(floorLeaves, 0);
    EXPECT_EQ(floorStays, 120);
    EXPECT_EQ(sphereExits, 0);
    EXPECT_GE(sphereStays, 119);
    EXPECT_NEAR((w.position(box.body) - boxAt).length(), 0.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(w.rotation(body), Quat::euler(0, 360, 0)), 0.0f, 0.1f);
    EXPECT_NEAR((w.position(body) - stand).length(), 0.0f, 1e-3f);
    EXPECT_NEAR(w.velocity(body).length(), 0.0f, 1e-3f);
}

// A trigger round the centre of a body's one collider moves with the body's own Bullet
// frame; once a second collider makes the body a compound, with the object's.
TEST(Bodies, TriggerAtTheCollidersCentreFollowsTheBodyBeforeAndAfterARebuild) {
    PhysicsWorld w;
    auto body = *w.createBody({.position = {0, 0, 0}, .useGravity = false, .freezeRotation = true});
    w.createCollider({.shape = CapsuleShape{0.4f, 1.8f}, .center = {0, 0.9f, 0}}, body);
    ColliderId sphere = *w.createCollider({.shape = SphereShape{1.2f}, .center = {0, 0.9f, 0}, .trigger = true}, body);
    // Where a ray straight down finds the trigger's top (above the capsule's); what the ray sees is the trigger's
    // own object, not a pose worked out from the body.
    auto topAt = [&](float x, float z) -> std::optional<float> {
        auto hit = w.raycast({x, 5, z}, {0, -1, 0}, 10, {.triggers = QueryTriggers::Collide});
        if (!hit || hit->collider != sphere) return std::nullopt;
        return hit->point.y;
    };
    const struct {
        Vec3 position;
        float heading;
    } poses[] = {{{4, 0, 0}, 0}, {{4, 0, 0}, 90}, {{-3, 1, 2}, 45}};
    for (int rebuilt = 0; rebuilt < 2; ++rebuilt) {
        if (rebuilt) w.createCollider({.shape = BoxShape{{0.2f, 0.2f, 0.2f}}, .center = {0, 0.2f, 0.6f}}, body);
        for (const auto& p : poses) {
            w.setPose(body, p.position, Quat::euler(0, p.heading, 0));
            auto top = topAt(p.position.x, p.position.z);
            ASSERT_TRUE(top) << "rebuilt " << rebuilt << ", heading " << p.heading;
            EXPECT_NEAR(*top, p.position.y + 2.1f, 1e-4f);
            w.step(w.fixedTimeStep());
            EXPECT_TRUE(topAt(p.position.x, p.position.z)) << "after a step";
        }
        EXPECT_FALSE(topAt(0, 0)) << "the trigger left the start";
    }
}

// A body at rest is solved without the gyroscopic term (it is zero then); once spun, the
// term is back: an oblong box spun off its axes wobbles, its spin changing direction.
TEST(Bodies, ABodySpunAfterRestingTurnsWithItsGyroscopicTerm) {
    PhysicsWorld w;
    auto body = *w.createBody({.useGravity = false});
    w.createCollider({.shape = BoxShape{{0.1f, 0.3f, 0.6f}}}, body);
    for (int i = 0; i < 5; ++i) w.step(w.fixedTimeStep());
    EXPECT_EQ(w.angularVelocity(body), Vec3{});
    const Vec3 spin{3, 2, 0.5f};
    w.setAngularVelocity(body, spin);
    for (int i = 0; i < 50; ++i) w.step(w.fixedTimeStep());
    const Vec3 now = w.angularVelocity(body);
    const float cosine = dot(now, spin) / (now.length() * spin.length());
    EXPECT_LT(cosine, std::cos(3 * kDeg2Rad)) << "the spin kept its direction: no gyroscopic term";
}

// A swept (continuous) body about to pass a thin wall within a step meets it in that very
// step: the solver gets a predictive contact, which takes from its velocity what would carry
// it past the wall (without one it keeps all 120 m/s until the next step).
TEST(Bodies, AContinuousBodyGetsItsPredictiveContactInTheStepItWouldPass) {
    PhysicsWorld w;
    test::staticBox(w, {0, 0, 2}, {4, 4, 0.05f});
    auto fast = *w.createBody({.position = {0, 0, 0}, .useGravity = false, .continuous = true});
    w.createCollider({.shape = SphereShape{0.1f}}, fast);
    w.setVelocity(fast, {0, 0, 120}); // 2 m a step
    w.step(w.fixedTimeStep());
    EXPECT_LT(w.position(fast).z, 1.95f);
    EXPECT_LT(w.velocity(fast).z, 110.0f) << "no predictive contact slowed it in its step";
}

// A body posed just before the step leaves its bounds to the step; what reads them earlier
// in the step (a swept body's search) or instead of one (a step of no time, then a ray)
// still finds it where it was put.
TEST(Bodies, ABodyPosedBeforeTheStepIsFoundWhereItWasPut) {
    PhysicsWorld w;
    auto block = *w.createBody({.position = {10, 0, 0}, .mass = 50, .useGravity = false});
    ColliderId blockBox = *w.createCollider({.shape = BoxShape{{2, 2, 0.1f}}}, block);
    auto fast = *w.createBody({.position = {0, 0, 0}, .useGravity = false, .continuous = true});
    w.createCollider({.shape = SphereShape{0.1f}}, fast);
    w.setVelocity(fast, {0, 0, 120}); // 2 m a step
    w.setPoseBeforeStep(block, {0, 0, 2}, {});
    w.step(w.fixedTimeStep());
    EXPECT_LT(w.velocity(fast).z, 110.0f) << "the sweep missed the block at its new pose";

    w.setPoseBeforeStep(block, {0, 10, 0}, {});
    w.step(0);
    auto hit = w.raycast({0, 10, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, blockBox);
}

TEST(Bodies, InvalidInputIsRefused) {
    PhysicsWorld w;
    EXPECT_FALSE(w.createBody({.mass = 0}).has_value());
    auto b = *w.createBody({});
    EXPECT_FALSE(w.createCollider({.shape = BoxShape{{0, 1, 1}}}).has_value());
    EXPECT_FALSE(w.createCollider({.shape = MeshShape{{{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}}}).has_value());
    EXPECT_FALSE(w.createCollider({.shape = MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}}}, b).has_value());
    w.destroyBody(b);
    EXPECT_FALSE(w.isValid(b));
    EXPECT_FALSE(w.createCollider({}, b).has_value());
    // A stale handle does nothing, even after its slot is reused.
    auto again = *w.createBody({});
    EXPECT_EQ(again.index, b.index);
    w.setVelocity(b, {1, 0, 0});
    EXPECT_EQ(w.velocity(again), Vec3{});
}

TEST(Bodies, AKinematicBodyOfTriggersAloneMovesAndGainsASolidColliderWhereItIsNow) {
    // Its trigger follows it, and a solid collider added later stands where the body is.
    PhysicsWorld w;
    auto body = w.createBody({.position = {0, 1, 0}, .kinematic = true});
    ASSERT_TRUE(body);
    auto trigger = w.createCollider({.shape = SphereShape{0.3f}, .trigger = true}, *body);
    ASSERT_TRUE(trigger);
    for (int i = 1; i <= 10; ++i) {
        w.moveKinematic(*body, {0.5f * float(i), 1, 0}, {});
        w.step(w.fixedTimeStep());
    }
    QueryFilter triggers{.triggers = QueryTriggers::Collide};
    auto onTrigger = w.raycast({5, 5, 0}, {0, -1, 0}, 10, triggers);
    ASSERT_TRUE(onTrigger);
    EXPECT_EQ(onTrigger->collider, *trigger);
    EXPECT_FALSE(w.raycast({0, 5, 0}, {0, -1, 0}, 10, triggers));

    auto solid = w.createCollider({.shape = BoxShape{{0.5f, 0.5f, 0.5f}}}, *body);
    ASSERT_TRUE(solid);
    QueryFilter solids{.triggers = QueryTriggers::Ignore};
    auto hit = w.raycast({5, 5, 0}, {0, -1, 0}, 10, solids);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, *solid);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
    EXPECT_FALSE(w.raycast({0, 5, 0}, {0, -1, 0}, 10, solids));
    // And a box dropped on it lands on it there.
    auto falling = test::boxBody(w, {5, 3, 0}, {0.25f, 0.25f, 0.25f});
    test::stepFor(w, 1.5f);
    EXPECT_NEAR(w.position(falling.body).y, 1.75f, 0.02f);
}

} // namespace
} // namespace vorgo::phys
