// Joints between rigid bodies: they hold only while one of the bodies moves by physics,
// keep the anchor together and the swing inside its limit, keep linked bodies from
// colliding, and let go safely whichever side goes first.
#include <cmath>

#include "engine/physics/joint.h"
#include "scene_fixture.h"

namespace vorgo {
namespace {

using test::PhysicsScene;

class Joints : public PhysicsScene {
protected:
    // A kinematic hook at 5 m and a 1 m box hanging from it by a joint at its top face,
    // pulled out sideways by `start` degrees.
    struct Pendulum {
        GameObject* hook;
        GameObject* bob;
        Rigidbody* bobBody;
        CharacterJoint* joint;
    };
    Pendulum pendulum(float swingLimit, bool bobKinematic) {
        GameObject* hook = object("Hook", {0, 5, 0});
        box(hook, {0.2f, 0.2f, 0.2f});
        Rigidbody* hookBody = body(hook, true);
        GameObject* bob = object("Bob", {0, 4.5f, 0});
        box(bob, {0.4f, 1, 0.4f});
        Rigidbody* bobBody = body(bob, bobKinematic);
        auto* j = addRegistered<CharacterJoint>(*bob);
        j->connectedBody = hookBody;
        j->anchor = {0, 0.5f, 0};
        j->axis = {0, 1, 0};
        j->swingAxis = {1, 0, 0};
        j->lowTwistLimit = -5;
        j->highTwistLimit = 5;
        j->swing1Limit = swingLimit;
        j->swing2Limit = swingLimit;
        return {hook, bob, bobBody, j};
    }
    // Angle of the bob's long axis from hanging straight down, in degrees.
    static float tilt(const GameObject* bob) {
        Vec3 up = bob->transform().up();
        return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRad2Deg;
    }
    static float anchorGap(const Pendulum& p) {
        return distance(p.bob->transform().transformPoint({0, 0.5f, 0}), p.hook->transform().position());
    }
};

TEST_F(Joints, AKinematicPairIsNotHeldUntilOneOfThemIsLetGo) {
    Pendulum p = pendulum(30, true);
    steps(10);
    EXPECT_FALSE(p.joint->holding());
    EXPECT_NEAR(p.bob->transform().position().y, 4.5f, 1e-4f) << "kinematic bodies stay where they are put";

    p.bobBody->isKinematic = false;
    steps(1);
    EXPECT_TRUE(p.joint->holding());
    steps(100);
    EXPECT_LT(anchorGap(p), 0.05f) << "the bob hangs from the hook instead of falling";
    EXPECT_NEAR(p.bob->transform().position().y, 4.5f, 0.05f);

    // Both kinematic again: let go; dynamic again: held from the pose of then.
    p.bobBody->isKinematic = true;
    steps(1);
    EXPECT_FALSE(p.joint->holding());
    p.bob->transform().setPosition({0, 4.5f, 0});
    p.bobBody->isKinematic = false;
    steps(50);
    EXPECT_TRUE(p.joint->holding());
    EXPECT_LT(anchorGap(p), 0.05f);
}

TEST_F(Joints, TheSwingStaysInsideItsLimit) {
    struct Case {
        float limit, push;
    };
    for (const Case& c : {Case{20, 6}, Case{60, 6}}) {
        SCOPED_TRACE(c.limit);
        World w;
        PhysicsSystem ps{w};
        GameObject* hook = w.createObject("Hook");
        hook->transform().setPosition({0, 5, 0});
        addRegistered<BoxCollider>(*hook)->size = {0.2f, 0.2f, 0.2f};
        addRegistered<Rigidbody>(*hook)->isKinematic = true;
        GameObject* bob = w.createObject("Bob");
        bob->transform().setPosition({0, 4.5f, 0});
        addRegistered<BoxCollider>(*bob)->size = {0.4f, 1, 0.4f};
        Rigidbody* rb = addRegistered<Rigidbody>(*bob);
        auto* j = addRegistered<CharacterJoint>(*bob);
        j->connectedBody = hook->getComponent<Rigidbody>();
        j->anchor = {0, 0.5f, 0};
        j->axis = {0, 1, 0};
        j->swing1Limit = j->swing2Limit = c.limit;
        w.step(0.02f);
        rb->AddForceAtPosition({c.push * rb->mass, 0, 0}, bob->transform().position() - Vec3{0, 0.5f, 0},
                               ForceMode::Impulse);
        // A limit is met at the step that passes it: a swing this fast overshoots by about
        // a step's motion and is brought back within a few steps.
        float peak = 0;
        int beyond = 0;
        for (int i = 0; i < 120; ++i) {
            w.step(0.02f);
            peak = std::max(peak, tilt(bob));
            if (tilt(bob) > c.limit + 3) ++beyond;
            EXPECT_LT(distance(bob->transform().transformPoint({0, 0.5f, 0}), Vec3{0, 5, 0}), 0.1f) << i;
        }
        EXPECT_GT(peak, c.limit) << "a hard push swings it out";
        EXPECT_LT(peak, c.limit + 25) << "but not far past its limit";
        EXPECT_LE(beyond, 8) << "and not for long";
    }
}

TEST_F(Joints, LinkedBodiesDoNotCollide) {
    // Two overlapping boxes: unlinked they are pushed apart, linked they stay.
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        World w;
        PhysicsSystem ps{w};
        GameObject* a = w.createObject("A");
        a->transform().setPosition({0, 5, 0});
        addRegistered<BoxCollider>(*a);
        Rigidbody* ra = addRegistered<Rigidbody>(*a);
        ra->useGravity = false;
        GameObject* b = w.createObject("B");
        b->transform().setPosition({0.5f, 5, 0});
        addRegistered<BoxCollider>(*b);
        Rigidbody* rb = addRegistered<Rigidbody>(*b);
        rb->useGravity = false;
        if (linked) {
            auto* j = addRegistered<CharacterJoint>(*b);
            j->connectedBody = ra;
            j->anchor = {-0.25f, 0, 0};
        }
        for (int i = 0; i < 30; ++i)
            w.step(0.02f);
        const float gap = distance(a->transform().position(), b->transform().position());
        if (linked) EXPECT_NEAR(gap, 0.5f, 0.02f);
        else EXPECT_GT(gap, 0.9f);
    }
}

TEST_F(Joints, EitherSideMayGoFirst) {
    // The connected body deactivated, the joint's own body removed, the joint removed,
    // and the whole world going while it holds: no stale Bullet pointers (the sanitizer
    // build watches this).
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        auto w = std::make_unique<World>();
        auto ps = std::make_unique<PhysicsSystem>(*w);
        GameObject* hook = w->createObject("Hook");
        hook->transform().setPosition({0, 5, 0});
        addRegistered<BoxCollider>(*hook)->size = {0.2f, 0.2f, 0.2f};
        addRegistered<Rigidbody>(*hook)->isKinematic = true;
        GameObject* bob = w->createObject("Bob");
        bob->transform().setPosition({0, 4.5f, 0});
        addRegistered<BoxCollider>(*bob);
        addRegistered<Rigidbody>(*bob);
        auto* j = addRegistered<CharacterJoint>(*bob);
        j->connectedBody = hook->getComponent<Rigidbody>();
        j->anchor = {0, 0.5f, 0};
        for (int i = 0; i < 5; ++i)
            w->step(0.02f);
        ASSERT_TRUE(j->holding());
        if (way == 0) {
            hook->setActive(false);
            w->step(0.02f);
            EXPECT_FALSE(j->holding());
            const float y = bob->transform().position().y;
            for (int i = 0; i < 10; ++i)
                w->step(0.02f);
            EXPECT_LT(bob->transform().position().y, y - 0.1f) << "let go, it falls";
            hook->setActive(true);
            w->step(0.02f);
            EXPECT_TRUE(j->holding()) << "the hook back: held again";
        } else if (way == 1) {
            w->remove(bob->getComponent<Rigidbody>());
            w->step(0.02f);
            EXPECT_FALSE(j->holding());
        } else if (way == 2) {
            w->remove(j);
            w->step(0.02f);
            w->step(0.02f);
            EXPECT_LT(bob->transform().position().y, 4.5f) << "free, it falls";
        }
        for (int i = 0; i < 5; ++i)
            w->step(0.02f);
        ps.reset();
        w.reset();
    }
}

} // namespace
} // namespace vorgo
