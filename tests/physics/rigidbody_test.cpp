/*
 * Builds small scenes on the PhysicsScene fixture, steps them 0.02 s at a time and reads
 * transforms, velocities and recorded events back. Tests write component fields and transforms
 * between steps, and the next steps must honour them. Parameterised suites run one scene over a
 * table of shapes, ways to ignore a collision, or detection modes. The determinism tests at the
 * end build their worlds without the fixture and compare the final poses of two runs float by
 * float.
 */
#include <cmath>

#include "engine/physics/physics_world.h"
#include "scene_fixture.h"

namespace vorgo {
namespace {

using test::PhysicsScene;

// The name does double duty: the test body compares it to choose the colliders, and the suite uses
// it as the test's suffix. A new case therefore needs a branch in the test body as well as a row
// in the table.
struct RestCase {
    const char* name;
    float restY; // centre height when resting on the floor
};
// googletest finds this by argument lookup, so it must stay in the namespace of RestCase. Without
// it a failing parameter prints as raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }


// PhysicsScene already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FallAndRest : public PhysicsScene, public ::testing::WithParamInterface<RestCase> {};

TEST_P(FallAndRest, OnTheFloorWithOneContact) {
    floor();
    GameObject* o = object("Thing", {0, 3, 0});
    // As a std::string the comparisons below look at the text and not at the pointers.
    std::string shape = GetParam().name;
    if (shape == "Box") box(o, {1, 1, 1});
    if (shape == "Sphere") addRegistered<SphereCollider>(*o)->radius = 0.5f;
    if (shape == "Capsule") addRegistered<CapsuleCollider>(*o)->height = 2;
    // Lying on its side, the capsule rests on its radius and no longer on half its height, hence
    // 0.5 in the table against 1.0 for the upright one.
    if (shape == "LyingCapsule") addRegistered<CapsuleCollider>(*o)->direction = 0;
    if (shape == "ScaledBox") {
        // The scale multiplies the collider's size: 2 times 1 m is 2 m high, so the centre rests
        // at 1.0.
        o->transform().setLocalScale({2, 2, 2});
        box(o, {1, 1, 1});
    }
    // The collider sits on a child while body and recorder sit on the parent, so the child's shape
    // must carry the parent and its hit must be told there.
    if (shape == "ChildBox") box(world.createObject("Child", o), {1, 1, 1});
    Rigidbody* rb = body(o);
    rb->freezeRotation = true; // upright capsules stay upright
    auto* rec = recorder(o);
    // 150 steps of 0.02 s are 3 s, enough for the fall and for settling.
    steps(150);
    EXPECT_NEAR(o->transform().position().y, GetParam().restY, 0.03f);
    EXPECT_LT(rb->speed(), 0.05f);
    // Comparing the whole log also rules out a bounce, which would add an "unhit" line and a
    // second "hit".
    EXPECT_EQ(rec->log, std::vector<std::string>{"hit Floor"});
    // The ASSERTs end the test before an empty list is indexed.
    ASSERT_FALSE(rec->collisions.empty());
    ASSERT_FALSE(rec->collisions[0].contacts.empty());
    // Out of the floor, towards the body that is told.
    EXPECT_NEAR(rec->collisions[0].contacts[0].normal.y, 1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallAndRest,
                         ::testing::Values(RestCase{"Box", 0.5f}, RestCase{"Sphere", 0.5f}, RestCase{"Capsule", 1.0f},
                                           RestCase{"LyingCapsule", 0.5f}, RestCase{"ScaledBox", 1.0f},
                                           RestCase{"ChildBox", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The floor has a collider and no Rigidbody, yet it must hear the collision. The normal is turned
// for the listener: +1 for the body that lands, -1 for the floor it lands on.
TEST_F(PhysicsScene, FloorIsToldOfTheBodyToo) {
    GameObject* f = floor();
    auto* rec = recorder(f);
    GameObject* o = object("Crate", {0, 1, 0});
    box(o, {1, 1, 1});
    body(o);
    steps(60);
    EXPECT_EQ(rec->log, std::vector<std::string>{"hit Crate"});
    ASSERT_FALSE(rec->collisions.empty());
    EXPECT_NEAR(rec->collisions[0].contacts[0].normal.y, -1, 1e-3f);
    // The crate hit it at about 4.4 m/s after its 1 m fall.
    EXPECT_GT(rec->collisions[0].relativeVelocity.length(), 3.0f);
}

// The phases build on each other: each writes fields on the same body and relies on the velocity
// left by the one before.
TEST_F(PhysicsScene, FieldWritesReachTheBody) {
    GameObject* o = object("Ball", {0, 10, 0});
    addRegistered<SphereCollider>(*o);
    Rigidbody* rb = body(o);
    rb->useGravity = false;
    rb->mass = 2;
    steps(1);
    rb->velocity = {3, 0, 0};
    steps(50);
    // 3 m/s for 50 steps of 0.02 s makes 3 m; with gravity off, y must hardly change.
    EXPECT_NEAR(o->transform().position().x, 3, 0.05f);
    EXPECT_NEAR(o->transform().position().y, 10, 1e-4f);
    rb->AddForce({0, 0, 4}, ForceMode::Impulse); // 2 kg: +2 m/s
    steps(1);
    EXPECT_NEAR(rb->velocity.z, 2, 1e-4f);
    rb->useGravity = true;
    steps(10);
    EXPECT_LT(rb->velocity.y, -1.5f);
    // Kinematic: held where it is, whatever the velocity said.
    rb->isKinematic = true;
    // Taken while the body still has speed along all three axes. The exact comparison below allows
    // no drift at all, not even one step's worth.
    Vec3 held = o->transform().position();
    steps(10);
    EXPECT_EQ(o->transform().position(), held);
}

// Writing the transform in mid-fall moves the body without stopping it: the place changes, the
// velocity stays.
TEST_F(PhysicsScene, ObjectMovedByItsTransformIsPutThere) {
    GameObject* o = object("Ball", {0, 10, 0});
    addRegistered<SphereCollider>(*o);
    Rigidbody* rb = body(o);
    steps(10);
    o->transform().setPosition({5, 20, 0});
    steps(1);
    EXPECT_NEAR(o->transform().position().x, 5, 1e-4f);
    // The wide tolerance leaves room for the one step of falling after the move, a few centimetres
    // at this speed.
    EXPECT_NEAR(o->transform().position().y, 20, 0.1f);
    EXPECT_LT(rb->velocity.y, -1.0f); // the fall goes on
}

// A body asleep is not read back from the physics at each step; whatever the game does
// to it still takes, and its fields stay the physics' own.
TEST_F(PhysicsScene, ABodyAsleepStillTakesTheGamesWrites) {
    floor();
    GameObject* o = object("Crate", {0, 0.5f, 0});
    box(o, {1, 1, 1});
    Rigidbody* rb = body(o);
    auto sleepNow = [&] {
        // The cap of 500 steps, 10 s, keeps a body that won't sleep from hanging the test.
        for (int i = 0; i < 500 && !rb->IsSleeping(); ++i) steps(1);
        ASSERT_TRUE(rb->IsSleeping());
        steps(3); // read back asleep
    };
    sleepNow();
    const Vec3 rest = o->transform().position();
    // Exactly zero, not merely small: a sleeping body must show no leftover speed.
    EXPECT_EQ(rb->velocity, Vec3{});

    o->transform().setPosition({3, 2, 0}); // moved by the game: it falls from there
    steps(5);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(o->transform().position().x, 3, 1e-4f);
    EXPECT_LT(o->transform().position().y, 1.99f);
    EXPECT_LT(rb->velocity.y, -0.5f);

    sleepNow();
    // Nothing else wakes the crate here, so the write to the field alone has to. Without friction
    // it would slide 2 m/s times 0.2 s, or 0.4 m; the check asks for just over 0.1 m.
    rb->velocity = {2, 0, 0}; // pushed: it slides off
    steps(10);
    EXPECT_GT(o->transform().position().x, 3.1f);

    sleepNow();
    const Vec3 settled = o->transform().position();
    steps(20);
    EXPECT_EQ(o->transform().position(), settled);
    EXPECT_EQ(rb->velocity, Vec3{});
    // Shows that the crate really settled in a new place, so the checks above were not made at its
    // first one.
    EXPECT_NE(settled, rest);
}

TEST_F(PhysicsScene, ConstantForcePushesWhileEnabled) {
    GameObject* o = object("Log", {0, 10, 0});
    box(o, {1, 1, 1});
    Rigidbody* rb = body(o);
    rb->useGravity = false;
    auto* cf = addRegistered<ConstantForce>(*o);
    cf->force = {1, 0, 0}; // 1 kg: 1 m/s per second
    steps(50);
    // 50 steps are one second, so 1 N on 1 kg gives 1 m/s.
    EXPECT_NEAR(rb->velocity.x, 1, 0.01f);
    // Disabling stops the push, not the motion: the speed reached so far must still be there a
    // second later.
    cf->setEnabled(false);
    steps(50);
    EXPECT_NEAR(rb->velocity.x, 1, 0.01f);
    cf->setEnabled(true);
    // The force is cleared so that only the torque acts in the last phase.
    cf->force = {};
    cf->torque = {0, 2, 0};
    steps(10);
    EXPECT_GT(rb->angularVelocity.y, 0.1f);
}

TEST_F(PhysicsScene, HeldThenThrownInOneGoFliesOff) {
    // Picked up: kinematic, no gravity; thrown: dynamic again and an impulse, all at once.
    GameObject* o = object("Stone", {0, 2, 0});
    box(o, {0.2f, 0.2f, 0.2f});
    Rigidbody* rb = body(o, true);
    rb->useGravity = false;
    steps(3);
    // No step runs between these three writes, so the impulse arrives while the body was kinematic
    // at its last step. It must not be lost in the switch: 10 on 1 kg gives 10 m/s at once.
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->AddForce({0, 0, 10}, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb->velocity.z, 10, 1e-3f);
    EXPECT_LT(rb->velocity.y, 0);
}

TEST_F(PhysicsScene, AddForceAtAPointOffCentreSpins) {
    GameObject* o = object("Box", {0, 10, 0});
    box(o, {1, 1, 1});
    Rigidbody* rb = body(o);
    rb->useGravity = false;
    // Before the first step: the body is made on demand.
    rb->AddForceAtPosition({0, 0, 1}, {1, 10, 0}, ForceMode::Impulse);
    steps(1);
    // An impulse gives the same linear velocity wherever it hits: 1 on 1 kg is 1 m/s.
    EXPECT_NEAR(rb->velocity.z, 1, 1e-3f);
    // The arm from the centre is (1, 0, 0) and the impulse (0, 0, 1); their cross product is (0,
    // -1, 0), so the spin about y is negative.
    EXPECT_LT(rb->angularVelocity.y, -0.1f);
}

// Each row but "Nothing" switches on one way to ignore the floor. "Nothing" is the control: it
// shows that the same scene does stop the crate by default.
struct IgnoreCase {
    const char* name;
    bool pair;        // ignore the two colliders
    bool layers;      // ignore their layers
    bool noDetection; // the body detects no collisions
    bool fallsThrough;
};
void PrintTo(const IgnoreCase& c, std::ostream* os) { *os << c.name; }


class Ignoring : public PhysicsScene, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(Ignoring, LetsABodyFallThroughTheFloor) {
    // Same slab as floor(), built by hand because it needs a layer of its own for
    // ignoreLayerCollision.
    GameObject* f = staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, false, 8);
    GameObject* o = object("Crate", {0, 1, 0}, 9);
    BoxCollider* c = box(o, {1, 1, 1});
    body(o)->detectCollisions = !GetParam().noDetection;
    if (GetParam().pair) physics.ignoreCollision(*f->getComponent<BoxCollider>(), *c);
    if (GetParam().layers) physics.ignoreLayerCollision(8, 9);
    steps(60);
    // The slab reaches from y = 0 down to -1, and a resting crate has its centre at 0.5. A centre
    // below -1 is therefore out through the bottom. Comparing the two bools checks both outcomes.
    EXPECT_EQ(o->transform().position().y < -1, GetParam().fallsThrough);
}

INSTANTIATE_TEST_SUITE_P(Ways, Ignoring,
                         ::testing::Values(IgnoreCase{"Nothing", false, false, false, false},
                                           IgnoreCase{"Pair", true, false, false, true},
                                           IgnoreCase{"Layers", false, true, false, true},
                                           IgnoreCase{"NoDetection", false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ignore is set once and must outlive the collider being switched off and on between two
// steps.
TEST_F(PhysicsScene, IgnoredPairHoldsAcrossDisableAndEnable) {
    GameObject* f = floor();
    GameObject* o = object("Crate", {0, 1, 0});
    BoxCollider* c = box(o, {1, 1, 1});
    body(o);
    physics.ignoreCollision(*f->getComponent<BoxCollider>(), *c);
    // One step lets the pair be known to the physics while the crate is still above the floor.
    steps(1);
    c->setEnabled(false);
    c->setEnabled(true);
    steps(60);
    EXPECT_LT(o->transform().position().y, -1);
}

TEST_F(PhysicsScene, BodyOnATriangleMeshAndOnATerrain) {
    GameObject* m = object("Mesh", {0, 0, 0});
    auto* mesh = addRegistered<MeshCollider>(*m);
    // The index order makes both triangles face up: for 0, 2, 1 the edges (10, 0, 10) and (10, 0,
    // 0) have a cross product with positive y.
    mesh->setTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    GameObject* t = object("Terrain", {20, 1, -5});
    auto* terrain = addRegistered<TerrainCollider>(*t);
    // The object's position is the terrain's low corner, not its middle, so it covers x from 20 to
    // 30 and z from -5 to 5.
    terrain->size = {10, 4, 10};
    // A ramp rising along x from 0 to 2 m.
    terrain->setHeights(3, {0, 0.25f, 0.5f, 0, 0.25f, 0.5f, 0, 0.25f, 0.5f});
    GameObject* a = object("OnMesh", {0, 2, 0});
    addRegistered<SphereCollider>(*a);
    body(a);
    GameObject* b = object("OnTerrain", {25, 5, 0});
    addRegistered<SphereCollider>(*b);
    body(b)->freezeRotation = true;
    steps(40);
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.03f);
    // Sampled heights: relative to the terrain's own y, world height from heightAt.
    EXPECT_NEAR(terrain->SampleHeight({25, 0, 0}), 1.0f, 1e-4f);
    // SampleHeight clamps to the edge, where 0.5 times the 4 m height gives 2, while heightAt
    // returns nothing outside the terrain.
    EXPECT_NEAR(terrain->SampleHeight({100, 0, 0}), 2.0f, 1e-4f); // the edge holds outside
    // x = 22.5 lies halfway between the first two columns: 0.125 times 4 is 0.5, plus the
    // terrain's own y of 1.
    EXPECT_NEAR(*terrain->heightAt(22.5f, 0), 1.5f, 1e-4f);
    EXPECT_FALSE(terrain->heightAt(40, 0).has_value());
    EXPECT_EQ(physics.activeTerrain(), terrain);
    // The ball is on the slope, somewhere down it.
    float x = b->transform().position().x;
    // The ramp climbs 2 m over 10 m, so this is the surface height under the ball. A centre above
    // it means that the ball did not sink through.
    EXPECT_GT(b->transform().position().y, 1 + (x - 20) * 0.2f);
}

TEST_F(PhysicsScene, ClosestPointOfARotatedBox) {
    GameObject* zone = staticBox("Zone", {10, 0, 0}, {2, 2, 2}, true);
    // No step runs in this test, so ClosestPoint has to answer from the transform as just set.
    zone->transform().setRotation(Quat::euler(0, 45, 0));
    auto* c = zone->getComponent<BoxCollider>();
    Vec3 inside{10.2f, 0.5f, 0};
    // A point within the box is its own closest point.
    EXPECT_NEAR(distance(c->ClosestPoint(inside), inside), 0, 1e-5f);
    // Along the box's own x axis, 1.6 m out: the face is 1 m out.
    Vec3 axis = zone->transform().right();
    Vec3 q = c->ClosestPoint(Vec3{10, 0, 0} + axis * 1.6f);
    EXPECT_NEAR(distance(q, Vec3{10, 0, 0} + axis), 0, 1e-4f);
}

struct ShotCase {
    const char* name;
    CollisionDetectionMode mode;
    bool passesTheWall;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class FastShot : public PhysicsScene, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(FastShot, ContinuousDetectionStopsItAtAThinWall) {
    staticBox("Wall", {0, 0, 10}, {4, 4, 0.1f});
    GameObject* o = object("Bullet", {0, 0, 0});
    o->transform().setRotation(Quat::euler(10, 20, 30)); // as fired from a turned cannon
    addRegistered<SphereCollider>(*o)->radius = 0.1f;
    Rigidbody* rb = body(o);
    rb->useGravity = false;
    rb->collisionDetectionMode = GetParam().mode;
    // The wall fills z from 9.95 to 10.05. Discrete steps put the bullet near 9 and then near 12,
    // so no step finds it touching; continuous detection has to look along the path between them.
    rb->velocity = {0, 0, 150}; // 3 m a step
    steps(10);
    EXPECT_EQ(o->transform().position().z > 10, GetParam().passesTheWall);
}

INSTANTIATE_TEST_SUITE_P(Modes, FastShot,
                         ::testing::Values(ShotCase{"Discrete", CollisionDetectionMode::Discrete, true},
                                           ShotCase{"Continuous", CollisionDetectionMode::Continuous, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two fresh worlds built and run the same way end the same, to the bit.
std::vector<float> runPile(World& world) {
    std::vector<GameObject*> things;
    GameObject* f = world.createObject("Floor");
    f->transform().setPosition({0, -0.5f, 0});
    addRegistered<BoxCollider>(*f)->size = {40, 1, 40};
    // The order of this list fixes the layout of the result: floor, eight crates, ball, with seven
    // floats each.
    things.push_back(f);
    for (int i = 0; i < 8; ++i) {
        GameObject* o = world.createObject("Crate");
        // Each crate starts a little aside from the one below it and with a gap over it, so the
        // pile has to land and settle, which gives the solver many contacts.
        o->transform().setPosition({0.1f * i, 0.6f + 1.05f * i, 0.07f * i});
        addRegistered<BoxCollider>(*o);
        addRegistered<Rigidbody>(*o);
        things.push_back(o);
    }
    GameObject* ball = world.createObject("Ball");
    ball->transform().setPosition({-5, 1, 0});
    addRegistered<SphereCollider>(*ball)->radius = 0.4f;
    auto* rb = addRegistered<Rigidbody>(*ball);
    rb->mass = 3;
    rb->velocity = {14, 2, 0.5f};
    things.push_back(ball);
    // One fixed step a frame, so that a second run starts in the same phase.
    for (int i = 0; i < 200; ++i) world.step(0.02f);
    std::vector<float> state;
    for (auto* o : things) {
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        // The pose has been copied by now. The removal itself waits for the end of a frame, which
        // the extra step below provides, so a second run starts in an empty world.
        world.remove(o);
    }
    world.step(0.02f); // the removals
    return state;
}

std::vector<float> runPile() {
    World world;
    // Constructing the system ties it to the world, and world.step then drives it. Declared after
    // the world, it is destroyed first.
    PhysicsSystem physics(world);
    return runPile(world);
}

// Each run has its own world and physics system, so only the inputs are shared.
TEST(PhysicsDeterminism, SameSceneTwiceSameResult) {
    std::vector<float> first = runPile();
    std::vector<float> second = runPile();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "value " << i;
    // The ball knocked the pile over, or the comparison proves little.
    EXPECT_GT(std::fabs(first[7 * 8] - 0.7f), 0.5f);
}

// Here the second run follows in the same world and system, so anything the first one left behind
// that changes the order or the warm start of the solver would show up.
TEST(PhysicsDeterminism, SceneRunAgainInTheSameWorldRunsTheSame) {
    World world;
    PhysicsSystem physics(world);
    std::vector<float> first = runPile(world);
    std::vector<float> again = runPile(world);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], again[i]) << "value " << i;
}

} // namespace
} // namespace vorgo
