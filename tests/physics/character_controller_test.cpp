/*
 * Drives a character controller through small scenes of static boxes and one crate, then checks
 * where it ends up, which sides it reports touched and which hits it sends. The fixture builds a
 * floor and a player carrying both the controller and a component that calls Move from the physics
 * step. A test sets the displacement per step, advances the scene and reads the results back. Step
 * heights and ramp angles run as parameterized cases on the same fixture.
 */
#include <algorithm>

#include "scene_fixture.h"

namespace vorgo {
namespace {

using test::PhysicsScene;

// Moves its controller by the same displacement at every physics step, as a player does.
struct Driver : Component {
    // A distance per physics step, not a speed: 0.1 at a step of 0.02 s is 5 m/s. The controller
    // must be on the same object before the first step, as its pointer is used unchecked.
    Vec3 perStep;
    CollisionFlags seen = CollisionFlags::None; // every side touched so far
    void onPhysicsStep() override {
        seen = seen | gameObject().getComponent<CharacterController>()->Move(perStep);
    }
};

class Controller : public PhysicsScene {
protected:
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    Driver* driver = nullptr;
    void SetUp() override {
        floor();
        player = object("Player", {0, 0.1f, 0});
        cc = addRegistered<CharacterController>(*player);
        cc->radius = 0.5f;
        cc->height = 2;
        // Half the height, so the capsule's bottom sits at the transform's origin and at().y reads
        // as the height of the feet.
        cc->center = {0, 1, 0};
        driver = player->addComponent<Driver>();
    }
    Vec3 at() const { return player->transform().position(); }
};

TEST_F(Controller, FallsOntoTheFloorAndIsGrounded) {
    player->transform().setPosition({0, 1, 0});
    driver->perStep = {0, -0.1f, 0};
    // Three steps of 0.1 lower the feet from 1 to 0.7, still clear of the floor.
    steps(3);
    EXPECT_FALSE(cc->isGrounded());
    steps(20);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);
    EXPECT_GE(at().y, 0.0f);
    EXPECT_LT(at().y, 0.1f);
    // Stopped by the floor: no downward speed is left.
    EXPECT_NEAR(cc->velocity().y, 0, 1e-3f);
}

TEST_F(Controller, WalksAtItsSpeedOnFlatGround) {
    // The downward part keeps pressing the controller onto the floor, so that it still counts as
    // grounded while it walks.
    driver->perStep = {0.1f, -0.05f, 0};
    steps(20);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 5, 1e-3f);
    EXPECT_NEAR(at().x, 2, 1e-3f);
}

TEST_F(Controller, SlidesAlongAWallAndReportsIt) {
    staticBox("Wall", {2.5f, 1, 0}, {1, 2, 40});
    auto* rec = recorder(player);
    driver->perStep = {0.1f, -0.05f, 0.1f};
    steps(40);
    // The wall's near face is at 2.5 - 0.5 = 2, and the radius of 0.5 holds the centre at 1.5.
    EXPECT_LE(at().x, 1.5f + 1e-3f);
    EXPECT_GT(at().x, 1.3f);
    EXPECT_GT(at().z, 3.5f); // the wall takes only the x part
    EXPECT_TRUE(any(driver->seen & CollisionFlags::Sides));
    auto wall = std::find_if(rec->hits.begin(), rec->hits.end(),
                             [](const ControllerColliderHit& h) { return h.gameObject->name() == "Wall"; });
    ASSERT_NE(wall, rec->hits.end());
    EXPECT_EQ(wall->controller, cc);
    EXPECT_NEAR(wall->normal.x, -1, 1e-2f);
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }


class Steps : public Controller, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, UpToTheStepOffsetOnly) {
    float h = GetParam().height;
    // Centred at half its height, the box stands on the floor with its top at h, the height a
    // climber must reach.
    staticBox("Step", {5, h / 2, 0}, {6, h, 6});
    cc->stepOffset = 0.3f;
    driver->perStep = {0.05f, -0.05f, 0};
    steps(100); // 5 m: the step starts 3 m ahead
    if (GetParam().climbs) {
        EXPECT_GT(at().x, 4.5f);
        EXPECT_NEAR(at().y, h, 0.1f);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        // The step's face is at 5 - 3 = 2, less the radius of 0.5.
        EXPECT_LE(at().x, 1.5f + 1e-3f);
        EXPECT_LT(at().y, 0.1f);
        EXPECT_TRUE(any(driver->seen & CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         ::testing::Values(StepCase{"Small", 0.2f, true}, StepCase{"AtTheLimit", 0.28f, true},
                                           StepCase{"Tall", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};
void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class Slopes : public Controller, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, UpToTheSlopeLimitOnly) {
    GameObject* ramp = staticBox("Ramp", {4, 0, 0}, {8, 0.2f, 6});
    // The slab turns about its centre at floor level, so its far half rises and its near half
    // sinks below the floor. Its top surface crosses y = 0 at 4 - 0.1 / sin(angle), which is 3.8
    // for 30 degrees.
    ramp->transform().setRotation(Quat::euler(0, 0, GetParam().degrees));
    cc->slopeLimit = 45;
    driver->perStep = {0.05f, -0.1f, 0};
    steps(100);
    // The ramp comes out of the floor at about x = 3.8; 5 m of walking.
    if (GetParam().climbs) {
        EXPECT_GT(at().x, 4.5f);
        EXPECT_GT(at().y, 0.5f);
    } else {
        EXPECT_LT(at().x, 3.8f);
        EXPECT_LT(at().y, 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, Slopes,
                         ::testing::Values(SlopeCase{"Gentle", 30, true}, SlopeCase{"Steep", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller, HitsNameTheBodyOfWhatWasHit) {
    GameObject* crate = object("Crate", {2, 0.5f, 0});
    box(crate, {1, 1, 1});
    Rigidbody* rb = body(crate);
    auto* rec = recorder(player);
    steps(30); // the crate settles
    driver->perStep = {0.1f, -0.05f, 0};
    steps(10);
    auto hit = std::find_if(rec->hits.begin(), rec->hits.end(),
                            [](const ControllerColliderHit& h) { return h.gameObject->name() == "Crate"; });
    // Fatal on failure, because the lines below dereference the iterator.
    ASSERT_NE(hit, rec->hits.end());
    EXPECT_EQ(hit->rigidbody, rb);
    // The direction is normalized: 0.1 / sqrt(0.1² + 0.05²) is about 0.894.
    EXPECT_NEAR(hit->moveDirection.x, 0.89f, 0.01f); // of (0.1, -0.05, 0)
}

TEST_F(Controller, CeilingStopsARiseAndCountsAsAbove) {
    staticBox("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4});
    driver->perStep = {0, 0.1f, 0};
    steps(10);
    EXPECT_TRUE(any(cc->collisionFlags() & CollisionFlags::Above));
    // The head is 2 above the feet, and the ceiling's underside is at 2.6 - 0.1 = 2.5.
    EXPECT_LT(at().y + 2, 2.5f + 1e-3f);
}

TEST_F(Controller, PutByItsTransformItMovesOnFromThere) {
    driver->perStep = {0, -0.05f, 0};
    steps(5);
    player->transform().setPosition({10, 0.05f, 10});
    steps(5);
    // The moves have no sideways part, so a controller that went on from its own earlier position
    // would show up here as x near 0.
    EXPECT_NEAR(at().x, 10, 1e-4f);
    EXPECT_NEAR(at().z, 10, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, DisabledItNeitherMovesNorBlocks) {
    driver->perStep = {0.1f, 0, 0};
    cc->setEnabled(false);
    // The driver still calls Move while the controller is disabled, and those calls must leave the
    // player in place.
    steps(5);
    EXPECT_EQ(at().x, 0);
    EXPECT_FALSE(physics.raycast({-3, 1, 0}, {1, 0, 0}, 10));
    cc->setEnabled(true);
    // No step runs in between: enabling alone must make the capsule visible to rays again.
    EXPECT_TRUE(physics.raycast({-3, 1, 0}, {1, 0, 0}, 10));
}

} // namespace
} // namespace vorgo
