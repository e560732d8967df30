// The Park as it ships: litter floating round the pond, a box splashing into it, and the
// ball kicked into the goal.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/app/runtime.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/player/ForCamRotate.h"
#include "game/world/FootballGate.h"
#include "game/world/SwimmingObject.h"
#include "tests/support/harness.h"

namespace vorgo {
namespace {

struct Park : testing::Harness {
    Park() : Harness(ContentFolder{}, defaultContentDir()) { mustLoad(1); }
    GameObject* at(const std::string& path) { return rt->world().findPath(path); }
    // Counts top-level objects only, by the start of their name, so a copy whose name has
    // something added at the end is still found.
    int roots(const std::string& prefix) {
        int n = 0;
        for (GameObject* o : rt->world().roots()) n += o->name().starts_with(prefix);
        return n;
    }
};

TEST(ParkPond, TheLitterFloatsAtTheSurfaceAndDriftsRoundThePond) {
    Park park;
    GameObject* litter = park.at("PondLife/Litter");
    ASSERT_NE(litter, nullptr);
    ASSERT_FALSE(litter->children().empty());
    // Keyed by name, so the pieces need different names: two alike would share one starting point
    // and spoil the drift check.
    std::map<std::string, Vec3> start;
    for (GameObject* piece : litter->children()) start[piece->name()] = piece->transform().position();
    park.seconds(30);
    for (GameObject* piece : litter->children()) {
        SCOPED_TRACE(piece->name());
        Vec3 p = piece->transform().position();
        auto* swim = piece->getComponent<SwimmingObject>();
        EXPECT_TRUE(swim->inWater);
        EXPECT_TRUE(swim->underWater);
        // Afloat: a little under the water's top, inside the rim.
        EXPECT_NEAR(p.y, 0.17f, 0.03f);
        // These bounds are a square of 8 by 8 round the pond. Half a minute of drifting must not
        // carry a piece over any side.
        EXPECT_GT(p.x, 5);
        EXPECT_LT(p.x, 13);
        EXPECT_GT(p.z, 2);
        EXPECT_LT(p.z, 10);
        Vec3 moved = p - start[piece->name()];
        // Bobbing up and down is taken out, so only a drift of more than 1 along the surface
        // counts.
        moved.y = 0;
        EXPECT_GT(moved.length(), 1) << "drifts with the current";
    }
}

TEST(ParkPond, ABoxDroppedIntoThePondSplashesOnItsSurface) {
    Park park;
    park.seconds(0.5);
    ASSERT_EQ(park.roots("Splash"), 0) << "nothing splashes at the start";
    GameObject* box = park.at("Yard/Box0");
    // The box is let go at a height of 1.5 above the pond and falls in by gravity within the
    // second that follows.
    box->transform().setPosition({9, 1.5f, 8.5f});
    park.seconds(1);
    EXPECT_EQ(park.roots("Splash"), 1);
    park.seconds(3);
    // The splash has to remove itself: one root after the first second, none three seconds later,
    // though the box is still in the pond.
    EXPECT_EQ(park.roots("Splash"), 0);
}

TEST(ParkFootball, TheBallKickedIntoTheGoalIsCelebrated) {
    Park park;
    park.seconds(0.5);
    GameObject* ball = park.at("Football/Ball");
    auto* gate = park.at("Football/Goal")->getComponent<FootballGate>();
    // Past it, wide of the goal: nothing.
    ball->getComponent<Rigidbody>()->velocity = {0, 0, 6};
    park.seconds(2);
    // The wide shot must leave goalEffect empty; otherwise the check after the second shot would
    // prove nothing.
    EXPECT_EQ(gate->goalEffect.get(), nullptr);
    // Straight in from the penalty spot.
    ball->transform().setPosition({14.8f, 0.3f, -5.5f});
    // Setting the velocity outright also wipes out what is left of the first roll. At 7 per second
    // the 3 units from x = 14.8 to 17.8 take a little over 0.4 s, well inside the 1.5 s run.
    ball->getComponent<Rigidbody>()->velocity = {7, 0, 0};
    park.seconds(1.5);
    EXPECT_NE(gate->goalEffect.get(), nullptr);
    EXPECT_GT(ball->transform().position().x, 17.8f) << "in the goal";
    EXPECT_LT(ball->transform().position().x, 17.8f + 1.2f) << "the net holds it";
}

TEST(ParkFootball, ThePlayerLookingDownAtTheBallKicksItTheWayHeFaces) {
    Park park;
    park.seconds(0.5);
    GameObject* ball = park.at("Football/Ball");
    const Vec3 b = ball->transform().position();
    // Just west of it, facing east and looking down at it, as a player walks up.
    GameObject* player = park.at("FPSController");
    player->transform().setPosition({b.x - 1.2f, 1, b.z});
    player->transform().setRotation(Quat::euler(0, 90, 0));
    auto* look = player->getComponent<ForCamRotate>();
    // The view is set in two places that must agree: the heading on the rig and, with its sign
    // turned, in _RotatingY; the pitch in _RotatingX and on the camera child.
    look->_RotatingY = -90;
    look->_RotatingX = 45;
    park.at("FPSController/FirstPersonCharacter")->transform().setLocalRotation(Quat::euler(45, 0, 0));
    park.seconds(0.5);
    // The ball must still be at rest here. If the player had nudged it while settling, the speed
    // read after the key press would not be the kick's alone.
    ASSERT_LT(ball->getComponent<Rigidbody>()->velocity.length(), 0.1f);
    park.press("E");
    const Vec3 v = ball->getComponent<Rigidbody>()->velocity;
    EXPECT_GT(v.x, 5);
    EXPECT_NEAR(v.z, 0, 0.5f);
}

} // namespace
} // namespace vorgo
