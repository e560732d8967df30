// Our contacts for spheres and capsules against boxes and capsules, checked against Bullet's
// own answer for the same pair, and in the world: resting, and triggers passing a box.
#include "engine/physics/primitive_contacts.h"
#include "physics_test_util.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace vorgo::phys {
namespace {

// A shape as the physics world builds it (a box's margin fits inside its half extents).
std::unique_ptr<btConvexShape> sphere(float r) { return std::make_unique<btSphereShape>(r); }
std::unique_ptr<btConvexShape> capsule(float r, float cylinder) { return std::make_unique<btCapsuleShape>(r, cylinder); }
std::unique_ptr<btConvexShape> box(btVector3 half, float margin = 0.04f) {
    auto b = std::make_unique<btBoxShape>(half);
    b->setMargin(margin);
    return b;
}
btTransform pose(btVector3 p, btVector3 axis = {0, 0, 1}, float degrees = 0) {
    return btTransform(btQuaternion(axis, degrees * SIMD_PI / 180), p);
}

struct Found {
    int points = 0;
    float distance = 0; // of the deepest point; normal and point on the second object
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// One pair in a collision world of its own: `first` is added first, so it is the pair's
// body 0 and the order of the pair is the table's.
class PairWorld {
public:
    // `trackTriggers`: a trigger pair keeps its points itself, as the physics world has it.
    PairWorld(const btCollisionShape& first, const btCollisionShape& second, bool ours, bool trackTriggers = false)
        : primitives_(trackTriggers) {
        if (ours) primitives_.install(dispatcher_);
        a_.setCollisionShape(const_cast<btCollisionShape*>(&first));
        b_.setCollisionShape(const_cast<btCollisionShape*>(&second));
        world_.addCollisionObject(&a_);
        world_.addCollisionObject(&b_);
    }
    ~PairWorld() {
        world_.removeCollisionObject(&b_);
        world_.removeCollisionObject(&a_);
    }
    btCollisionObject& first() { return a_; }
    int manifolds() const { return dispatcher_.getNumManifolds(); }
    // Whether the tracked trigger pair touches, as of the last collide.
    bool touching() const {
        for (const TriggerTouch* t : primitives_.triggerPairs())
            if (t->touching) return true;
        return false;
    }

    Found collide(const btTransform& t1, const btTransform& t2) {
        a_.setWorldTransform(t1);
        b_.setWorldTransform(t2);
        world_.performDiscreteCollisionDetection();
        Found f;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            const bool bIsB = m->getBody1() == &b_;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (f.points++ > 0 && pt.getDistance() >= f.distance) continue;
                f.distance = pt.getDistance();
                f.normal = bIsB ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                f.point = bIsB ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            }
        }
        return f;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    PrimitiveContacts primitives_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
    btCollisionObject a_, b_;
};

Found collide(const btCollisionShape& first, const btTransform& t1, const btCollisionShape& second,
              const btTransform& t2, bool ours) {
    return PairWorld(first, second, ours).collide(t1, t2);
}

struct PairCase {
    const char* name;
    std::unique_ptr<btConvexShape> (*first)();
    btTransform firstPose;
    std::unique_ptr<btConvexShape> (*second)();
    btTransform secondPose;
    float distance;      // expected, of the deepest point
    bool samePoint;      // false where the closest points form a line and any of it will do
    int ourPoints = 1;   // two for a capsule lying along a face or a capsule
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

auto ball = [] { return sphere(0.5f); };
auto pill = [] { return capsule(0.3f, 1.0f); };           // segment +-0.5 on y
auto slab = [] { return box({1, 0.5f, 1}); };              // top face at y 0.5
const btTransform kAtOrigin = pose({0, 0, 0});
const btVector3 kZ{0, 0, 1}, kX{1, 0, 0};

// Where an upright capsule's lowest end sits `gap` above a box tilted by `degrees` about x.
btTransform uprightOverTiltedTop(float degrees, float gap) {
    float ny = std::cos(degrees * SIMD_PI / 180);
    return pose({0, 0.5f + (0.5f + 0.3f + gap) / ny, 0});
}

const PairCase kCases[] = {
    {"SphereOnBoxTouching", ball, pose({0.2f, 1.0f, 0.1f}), slab, kAtOrigin, 0, true},
    {"SphereOverBoxWithinThreshold", ball, pose({0.2f, 1.004f, 0.1f}), slab, kAtOrigin, 0.004f, true},
    {"SphereInBoxShallow", ball, pose({0.2f, 0.97f, -0.3f}), slab, kAtOrigin, -0.03f, true},
    {"SphereCentreInsideTheBox", ball, pose({0.2f, 0.3f, 0.2f}), slab, kAtOrigin, -0.7f, true},
    {"SphereOnRotatedBox", ball, btTransform(btQuaternion(kZ, 0.5f), btVector3(0, 0, 0)) * pose({0.3f, 0.99f, 0}),
     slab, pose({0, 0, 0}, kZ, 0.5f * 180 / SIMD_PI), -0.01f, true},
    {"SphereOnTheRoundedEdge", ball, pose({1.2f, 0.7f, 0}), slab, kAtOrigin, std::sqrt(2 * 0.24f * 0.24f) - 0.54f,
     true},
    {"BoxUnderSphere", slab, kAtOrigin, ball, pose({0.2f, 0.97f, -0.3f}), -0.03f, true},
    {"CapsuleUprightTouching", pill, pose({0.1f, 1.3f, 0.2f}), slab, kAtOrigin, 0, true},
    {"CapsuleUprightWithinThreshold", pill, pose({0.1f, 1.31f, 0.2f}), slab, kAtOrigin, 0.01f, true},
    {"CapsuleUprightShallow", pill, pose({0.1f, 1.28f, 0.2f}), slab, kAtOrigin, -0.02f, true},
    {"CapsuleEndInsideTheBox", pill, pose({0.1f, 0.7f, 0.2f}), slab, kAtOrigin, -0.6f, true},
    {"CapsuleTiltedOnBox", pill, pose({0.2f, 1.173f, 0.1f}, kZ, 40), slab, kAtOrigin,
     1.173f - 0.5f * std::cos(40 * SIMD_PI / 180) - 0.8f, true},
    {"CapsuleOnTiltedBox", pill, uprightOverTiltedTop(10, -0.01f), slab, pose({0, 0, 0}, kX, 10), -0.01f, true},
    {"BoxUnderTiltedCapsule", slab, kAtOrigin, pill, pose({0.2f, 1.173f, 0.1f}, kZ, 40),
     1.173f - 0.5f * std::cos(40 * SIMD_PI / 180) - 0.8f, true},
    {"CapsuleWithoutCylinderOnBox", [] { return capsule(0.3f, 0); }, pose({0.1f, 0.79f, 0.2f}), slab, kAtOrigin,
     -0.01f, true},
    {"CapsuleLyingOnBox", pill, pose({0, 0.795f, 0}, kZ, 90), slab, kAtOrigin, -0.005f, false, 2},
    {"CapsuleAlongTheBoxEdge", pill, pose({1.1f, 0.6f, 0}, kX, 90), slab, kAtOrigin,
     std::sqrt(2 * 0.14f * 0.14f) - 0.34f, false},
    {"SphereBesideCapsule", ball, pose({0.79f, 0.2f, 0}), pill, kAtOrigin, -0.01f, true},
    {"CapsuleUnderSphere", pill, kAtOrigin, ball, pose({0.1f, 1.28f, 0}), std::sqrt(0.01f + 0.78f * 0.78f) - 0.8f,
     true},
    {"CapsulesCrossing", pill, pose({0, 0, 0}, kZ, 90), pill, pose({0.2f, 0.58f, 0}, kX, 90), -0.02f, true},
    {"CapsulesSideBySide", pill, kAtOrigin, pill, pose({0.595f, 0.3f, 0}), -0.005f, false, 2},
};

class PrimitivePairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(PrimitivePairs, MatchBulletsOwnContact) {
    const PairCase& c = GetParam();
    auto first = c.first();
    auto second = c.second();
    Found bullet = collide(*first, c.firstPose, *second, c.secondPose, false);
    Found ours = collide(*first, c.firstPose, *second, c.secondPose, true);
    ASSERT_GT(bullet.points, 0);
    ASSERT_EQ(ours.points, c.ourPoints);
    EXPECT_NEAR(bullet.distance, c.distance, 2e-3f); // the case is what it says
    EXPECT_NEAR(ours.distance, c.distance, 1e-4f);
    EXPECT_NEAR(ours.distance, bullet.distance, 2e-3f);
    EXPECT_NEAR(ours.normal.length(), 1, 1e-5f);
    EXPECT_GT(ours.normal.dot(bullet.normal), 0.999f)
        << "ours " << ours.normal.x() << " " << ours.normal.y() << " " << ours.normal.z() << ", Bullet's "
        << bullet.normal.x() << " " << bullet.normal.y() << " " << bullet.normal.z();
    if (c.samePoint) {
        EXPECT_LT((ours.point - bullet.point).length(), 3e-3f)
            << "ours " << ours.point.x() << " " << ours.point.y() << " " << ours.point.z() << ", Bullet's "
            << bullet.point.x() << " " << bullet.point.y() << " " << bullet.point.z();
    }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitivePairs, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitivePairs, PairsBeyondTheBreakingThresholdHaveNoContact) {
    auto b = slab();
    for (auto* make : {+ball, +pill}) {
        auto s = make();
        float bottom = s->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? 0.5f : 0.8f;
        EXPECT_EQ(collide(*s, pose({0, 0.5f + bottom + 0.05f, 0}), *b, kAtOrigin, true).points, 0);
    }
    auto p = pill();
    EXPECT_EQ(collide(*p, kAtOrigin, *p, pose({0.65f, 0, 0}), true).points, 0);
}

TEST(PrimitivePairs, CentresOnTheCoreGiveAFaceNormalNeverNaN) {
    // The sphere's centre at the box's centre, a capsule's whole segment inside a cube, and
    // two capsules on one line: ties everywhere, still one sound answer.
    struct Deep {
        std::unique_ptr<btConvexShape> a, b;
        btTransform ta;
        float distance;
        int points;
    };
    Deep cases[] = {
        {sphere(0.5f), box({1, 0.5f, 1}), kAtOrigin, -1.0f, 1},
        {capsule(0.3f, 1.0f), box({2, 2, 2}), kAtOrigin, -2.3f, 2}, // out through a side: both ends
        {sphere(0.2f), box({1, 1, 1}), pose({0.3f, 0.3f, 0.3f}), -0.9f, 1},
    };
    for (const Deep& d : cases) {
        Found f = collide(*d.a, d.ta, *d.b, kAtOrigin, true);
        ASSERT_EQ(f.points, d.points);
        EXPECT_NEAR(f.distance, d.distance, 1e-5f);
        EXPECT_NEAR(f.normal.length(), 1, 1e-5f);
        EXPECT_NEAR(std::fabs(f.normal.x()) + std::fabs(f.normal.y()) + std::fabs(f.normal.z()), 1, 1e-5f);
        EXPECT_TRUE(std::isfinite(f.point.x()) && std::isfinite(f.point.y()) && std::isfinite(f.point.z()));
    }
    auto p = capsule(0.3f, 1.0f);
    Found same = collide(*p, kAtOrigin, *p, kAtOrigin, true);
    ASSERT_GE(same.points, 1);
    EXPECT_NEAR(same.normal.length(), 1, 1e-5f);
    EXPECT_NEAR(same.distance, -0.6f, 1e-5f);
}

TEST(PrimitivePairs, ACapsuleLyingOnABoxRestsWithoutSinkingOrRocking) {
    PhysicsWorld w;
    test::ground(w);
    auto body = w.createBody({.position = {0, 0.31f, 0}, .mass = 70});
    ASSERT_TRUE(body);
    const Quat lying = Quat::angleAxis(90, {0, 0, 1});
    ASSERT_TRUE(w.createCollider({.shape = CapsuleShape{0.3f, 1.8f}, .rotation = lying}, *body));
    float lowest = 1, highest = 0, fastest = 0;
    for (int i = 0; i < 200; ++i) {
        w.step(w.fixedTimeStep());
        if (i < 25) continue; // settling from 1 cm up
        float y = w.position(*body).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        fastest = std::max({fastest, w.speed(*body), w.angularVelocity(*body).length()});
    }
    EXPECT_GT(lowest, 0.295f);
    EXPECT_LT(highest, 0.302f);
    EXPECT_LT(fastest, 0.05f);
    EXPECT_NEAR(std::fabs(w.rotation(*body).w), 1, 1e-4f); // it never turned
    Vec3 p = w.position(*body);
    EXPECT_NEAR(p.x, 0, 2e-3f);
    EXPECT_NEAR(p.z, 0, 2e-3f);
}

struct TriggerPass {
    const char* name;
    std::unique_ptr<btConvexShape> (*shape)();
    float halfWidth; // of the shape along x
};
void PrintTo(const TriggerPass& c, std::ostream* os) { *os << c.name; }

class TriggerPasses : public ::testing::TestWithParam<TriggerPass> {};

// A trigger walks through a 1 m box in 2 cm steps (1 m/s at the world's step). Trigger
// events are the steps on which the pair's manifold holds a point at or under zero distance.
TEST_P(TriggerPasses, TouchTheBoxOnTheSameStepsAsWithBulletsOwnAlgorithm) {
    auto moving = GetParam().shape();
    auto block = box({0.5f, 0.5f, 0.5f});
    std::vector<int> touching[2];
    for (int ours = 0; ours < 2; ++ours) {
        PairWorld pair(*moving, *block, ours == 1);
        pair.first().setCollisionFlags(pair.first().getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (int i = 1; i <= 150; ++i) {
            Found f = pair.collide(pose({-1.5f + 0.02f * float(i) + 0.005f, 0, 0}), kAtOrigin);
            if (f.points > 0 && f.distance <= 0) touching[ours].push_back(i);
        }
    }
    EXPECT_EQ(touching[1], touching[0]);
    // And they touch from where the surfaces meet (Bullet keeps its last points a few steps
    // after they part).
    ASSERT_FALSE(touching[1].empty());
    float reach = 0.5f + GetParam().halfWidth;
    EXPECT_NEAR(-1.5f + 0.02f * float(touching[1].front()) + 0.005f, -reach, 0.02f);
    EXPECT_GE(-1.5f + 0.02f * float(touching[1].back()) + 0.005f, reach - 0.02f);
}

INSTANTIATE_TEST_SUITE_P(All, TriggerPasses,
                         ::testing::Values(TriggerPass{"Sphere", [] { return sphere(0.25f); }, 0.25f},
                                           TriggerPass{"UprightCapsule", [] { return capsule(0.2f, 0.4f); }, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The world's broadphase holds a moving trigger in a leaf that reaches ahead of its motion;
// which steps it touches a box on must still be those of a plain two-object world, for a
// foot's swing (forward fast, back a little) and a catch sphere walking by, with a second
// box near the path that the leaf reaches but the trigger never touches.
TEST(TriggerPasses, SwingingTriggersInTheWorldTouchOnTheStepsOfAPlainPairWorld) {
    const float radii[] = {0.07f, 0.75f};
    for (float r : radii) {
        auto path = [r](int i) {
            const float t = float(i);
            return Vec3{-2.0f + 0.025f * t + 0.2f * std::sin(0.35f * t), 0.3f + 0.05f * std::sin(0.7f * t),
                        0.2f + r * 0.5f * std::sin(0.05f * t)};
        };
        auto block = box({0.5f, 0.5f, 0.5f});
        auto moving = sphere(r);
        PairWorld pair(*moving, *block, true);
        pair.first().setCollisionFlags(pair.first().getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        std::vector<int> expected;
        for (int i = 1; i <= 160; ++i) {
            const Vec3 p = path(i);
            Found f = pair.collide(pose({p.x, p.y, p.z}), kAtOrigin);
            if (f.points > 0 && f.distance <= 0) expected.push_back(i);
        }
        ASSERT_FALSE(expected.empty()) << r;

        PhysicsWorld w;
        ColliderId target = test::staticBox(w, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        // Its near face 5 cm short of where the trigger comes closest.
        ColliderId beside = test::staticBox(w, {0, 0, 0.2f - 1.5f * r - 0.05f - 0.5f}, {0.5f, 0.5f, 0.5f});
        auto body = *w.createBody({.position = path(0), .kinematic = true});
        ColliderId trigger = *w.createCollider({.shape = SphereShape{r}, .trigger = true}, body);
        std::vector<int> touched;
        for (int i = 1; i <= 160; ++i) {
            w.moveKinematic(body, path(i), {});
            w.step(w.fixedTimeStep());
            for (const TriggerEvent& e : w.triggerEvents()) {
                ASSERT_EQ(e.trigger, trigger);
                EXPECT_NE(e.other, beside) << "radius " << r << ", step " << i;
                if (e.other == target && e.phase != ContactPhase::Leave) touched.push_back(i);
            }
        }
        EXPECT_EQ(touched, expected) << "radius " << r;
    }
}

// A trigger pair keeps its points itself, without a Bullet manifold: for triggers that turn
// as they go (a foot's swing, a tumbling capsule), through a box and out of its far side
// (where Bullet keeps a point of the near face for steps after they part) and along its
// edge, it must touch on the steps Bullet's manifold has a point at or under zero distance.
TEST(TriggerPasses, TrackedTriggerPairsTouchOnTheStepsOfBulletsManifold) {
    struct Pass {
        std::unique_ptr<btConvexShape> (*shape)();
        btVector3 from, to, axis;
        float degreesPerStep;
        float jitter = 0; // shakes it about its path: at the box's centre, out through every face in turn
    };
    const Pass passes[] = {
        {[] { return sphere(0.3f); }, {-1.6f, 0.1f, 0.1f}, {1.6f, 0.1f, 0.1f}, {0, 0, 1}, 0},
        {[] { return sphere(0.3f); }, {-1.6f, 0.1f, 0.1f}, {1.6f, 0.2f, 0.0f}, {0, 0, 1}, 9},
        {[] { return capsule(0.2f, 0.6f); }, {-1.6f, 0.2f, 0.1f}, {1.6f, -0.1f, 0.3f}, {1, 1, 0}, 7},
        {[] { return capsule(0.2f, 0.6f); }, {-1.6f, 0.2f, 0.1f}, {1.6f, 0.2f, 0.1f}, {1, 0, 0}, 0.5f},
        {[] { return capsule(0.2f, 0.6f); }, {-1.4f, 0.65f, 0.65f}, {1.4f, 0.7f, 0.6f}, {0, 1, 1}, 4},
        {[] { return sphere(0.07f); }, {-0.9f, 0.52f, -0.3f}, {0.9f, 0.5f, 0.2f}, {1, 0, 0}, 25},
        {[] { return sphere(0.3f); }, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.01f, 0.002f},
    };
    constexpr int kSteps = 160;
    auto block = box({0.5f, 0.5f, 0.5f});
    for (const Pass& pass : passes) {
        auto moving = pass.shape();
        PairWorld bullet(*moving, *block, true), tracked(*moving, *block, true, true);
        for (PairWorld* pair : {&bullet, &tracked})
            pair->first().setCollisionFlags(pair->first().getCollisionFlags() |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        std::vector<int> expected, touched;
        int lastOverlap = 0;
        for (int i = 1; i <= kSteps; ++i) {
            const btVector3 shake(std::sin(1.3f * float(i)), std::sin(2.1f * float(i)),
                                  std::cos(0.7f * float(i)));
            const btTransform t(
                btQuaternion(pass.axis.normalized(), pass.degreesPerStep * float(i) * SIMD_PI / 180),
                pass.from.lerp(pass.to, float(i) / kSteps) + shake * pass.jitter);
            Found f = bullet.collide(t, kAtOrigin);
            if (f.points > 0 && f.distance <= 0) expected.push_back(i);
            EXPECT_EQ(tracked.collide(t, kAtOrigin).points, 0);
            if (tracked.touching()) touched.push_back(i);
            Found now = collide(*moving, t, *block, kAtOrigin, true);
            if (now.points > 0 && now.distance <= 0) lastOverlap = i;
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(touched, expected) << "pass " << (&pass - passes);
        EXPECT_EQ(tracked.manifolds(), 0);
        if (&pass == &passes[0]) {
            EXPECT_GT(expected.back(), lastOverlap); // the late exit is there
        }
    }
}

TEST(TriggerPasses, AStepTriggerInTheWorldEntersAndLeavesTheFloorOnce) {
    // A foot's small trigger sphere on a kinematic body, stepping down onto a floor and up.
    PhysicsWorld w;
    ColliderId floor = test::ground(w);
    auto foot = w.createBody({.position = {0, 0.2f, 0}, .kinematic = true});
    ASSERT_TRUE(foot);
    auto trigger = w.createCollider({.shape = SphereShape{0.07f}, .layer = 2, .trigger = true}, *foot);
    ASSERT_TRUE(trigger);
    std::vector<std::pair<int, ContactPhase>> seen;
    for (int i = 0; i < 60; ++i) {
        float y = i < 30 ? 0.205f - 0.01f * float(i) : 0.055f + 0.01f * float(i - 30);
        w.moveKinematic(*foot, {0.3f, std::max(y, 0.055f), 0.2f}, {});
        w.step(w.fixedTimeStep());
        for (const TriggerEvent& e : w.triggerEvents()) {
            ASSERT_EQ(e.trigger, *trigger);
            ASSERT_EQ(e.other, floor);
            if (e.phase != ContactPhase::Stay) seen.emplace_back(i, e.phase);
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, ContactPhase::Enter);
    EXPECT_EQ(seen[1].second, ContactPhase::Leave);
    EXPECT_EQ(seen[0].first, 14); // the first step under y 0.07
    EXPECT_GE(seen[1].first, 32);  // back above it
    EXPECT_LE(seen[1].first, 34);
}

} // namespace
} // namespace vorgo::phys
