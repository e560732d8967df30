// The small physics helpers: the kick, the jump-out, the magnet, the short push, sticking,
// the terrain floor, the goal and the zone that pulls things back.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "game/world/FootballGate.h"
#include "game/world/ForceKick.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Scene files hold a vector as an array of three numbers.
Json at(Vec3 p) { return {p.x, p.y, p.z}; }

// The extra keys are written last, so they can add a rotation, tag or layer and would replace the
// position or components if they named them.
Json thing(const std::string& name, Vec3 pos, Json comps, Json extra = Json::object()) {
    Json o = object(name, {{"position", at(pos)}, {"components", comps}});
    for (auto& [k, v] : extra.items()) o[k] = v;
    return o;
}

// Without gravity a body keeps still until the component under test acts on it, so velocities can
// be compared with exact numbers. Further components are appended after the collider and the body.
Json floating(Json more = Json::array()) {
    Json c = {with("BoxCollider", {{"size", {0.4, 0.4, 0.4}}}), with("Rigidbody", {{"useGravity", false}})};
    for (auto& m : more) c.push_back(m);
    return c;
}

struct Level {
    explicit Level(Json objects) : h({{"S", scene(std::move(objects))}}) {
        // The effect template has to be in the content before the scene loads, since goalLevel's
        // gate refers to it by this file name.
        h.content.write("goal.json", object("Goal").dump());
        h.mustLoad(0);
    }
    GameObject* find(const std::string& path) { return h.world().findPath(path); }
    Rigidbody* body(const std::string& path) { return find(path)->getComponent<Rigidbody>(); }
    // Matches by the start of the name among top-level objects. In goalLevel the volume is called
    // "Gate", so counting "Goal" finds effects only.
    int count(const std::string& name) {
        int n = 0;
        for (GameObject* o : h.world().roots()) n += o->name().starts_with(name);
        return n;
    }
    Harness h;
};

// A ball with a kick volume, the action button, and a stand-in for the player's view
// trigger that the test moves in and out. The kick goes along the cannon's facing (+x).
Json kickLevel() {
    // The view trigger starts 10 away from a kick volume of radius 1.5, so the level begins with
    // the ball out of view.
    return Json::array(
        {interactiveControls(),
         object("Cannon", {{"rotation", {0, 90, 0}}}),
         thing("Ball", {0, 1, 0},
               floating({with("SphereCollider", {{"isTrigger", true}, {"radius", 1.5}}),
                         with("ForceKick", {{"ActionButton", "UI/InteractiveControls/ActionButton"}, {"Cannon", "Cannon"},
                                            {"ShotForce", 2}, {"PlayerView", "PlayerView"}})})),
         thing("PlayerView", {0, 1, -10}, {with("BoxCollider", {{"isTrigger", true}, {"size", {0.5, 0.5, 1.4}}})},
               {{"layer", 2}})});
}

TEST(ForceKick, KicksOnlyWhileTheViewIsOnItAndKicksAddUp) {
    Level s(kickLevel());
    s.h.frames(2);
    GameObject* button = s.find("UI/InteractiveControls/ActionButton");
    EXPECT_FALSE(button->activeSelf());
    s.h.press("E");
    EXPECT_EQ(s.body("Ball")->velocity, Vec3{});

    // The trigger is 1.4 long, so at z = -0.6 it reaches from -1.3 to 0.1 and overlaps the ball's
    // solid box as well as its kick volume.
    s.find("PlayerView")->transform().setPosition({0, 1, -0.6f});
    s.h.frames(3);
    ASSERT_TRUE(s.find("Ball")->getComponent<ForceKick>()->Active);
    EXPECT_TRUE(button->activeSelf());
    // The view trigger sits in the ball and still does not shove it.
    EXPECT_EQ(s.body("Ball")->velocity, Vec3{});
    button->getComponent<Button>()->click();
    button->getComponent<Button>()->click();
    s.h.frames(1);
    // Two clicks in the same frame both count: 2 + 2 = 4 along x. A kick that set the speed
    // instead of adding to it would leave 2.
    EXPECT_NEAR(s.body("Ball")->velocity.x, 4, 1e-3f);
    EXPECT_NEAR(s.body("Ball")->velocity.z, 0, 1e-3f);

    // The kicks have set the ball moving, so it is stopped and put back before the view leaves;
    // any speed seen later must then come from a new kick.
    s.body("Ball")->velocity = {};
    s.find("Ball")->transform().setPosition({0, 1, 0});
    s.find("PlayerView")->transform().setPosition({0, 1, -10});
    s.h.frames(3);
    EXPECT_FALSE(button->activeSelf());
    s.h.press("E");
    // The click is sent straight to the hidden button, so this also shows that the kick itself is
    // disarmed and not merely out of sight.
    button->getComponent<Button>()->click();
    s.h.frames(1);
    EXPECT_EQ(s.body("Ball")->velocity, Vec3{});
}

TEST(ForceGiver, JumpsUpThenForwardInItsOwnAxesAtItsStart) {
    Level s(Json::array({thing("Toy", {0, 1, 0}, floating({with("ForceGiver")}), {{"rotation", {0, 90, 0}}})}));
    s.h.frames(2);
    Vec3 v = s.body("Toy")->velocity;
    // The toy is turned by 90 degrees, so its own forward is the world's +x. The push of 5 shows
    // up in x and not in z, while the 3 upwards is unaffected by the turn.
    EXPECT_NEAR(v.x, 5, 1e-3f);
    EXPECT_NEAR(v.y, 3, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
}

TEST(MagneticStuff, AMagnetLiftsAndTurnsItUntilItLeaves) {
    Json can = thing("Can", {0, 1, 0},
                     floating({with("SphereCollider", {{"isTrigger", true}, {"radius", 1}}), with("ConstantForce"), with("MagneticStuff")}));
    Json magnet = thing("Magnet", {0, 1, 5}, {with("BoxCollider", {{"isTrigger", true}}), with("Rigidbody", {{"isKinematic", true}})},
                        {{"tag", "Magnet"}});
    // Other is built like the magnet except for the tag, so its visit proves that the tag decides
    // and not just any touching trigger.
    Json other = thing("Other", {0, 1, 5}, {with("BoxCollider", {{"isTrigger", true}}), with("Rigidbody", {{"isKinematic", true}})});
    Level s(Json::array({can, magnet, other}));
    auto* force = s.find("Can")->getComponent<ConstantForce>();
    s.h.frames(2);
    s.find("Other")->transform().setPosition({0, 1.5f, 0});
    s.h.frames(3);
    EXPECT_EQ(force->force, Vec3{});
    // At 0.5 above the can's centre the magnet is inside its trigger sphere of radius 1. Other
    // stays there too, so the force must later go when the magnet leaves, even with another
    // trigger still inside.
    s.find("Magnet")->transform().setPosition({0, 1.5f, 0});
    s.h.frames(3);
    EXPECT_EQ(force->force, (Vec3{0, 11, 0}));
    EXPECT_EQ(force->torque, (Vec3{0, 0, 0.5f}));
    s.find("Magnet")->transform().setPosition({0, 1, 20});
    s.h.frames(3);
    EXPECT_EQ(force->force, Vec3{});
    EXPECT_EQ(force->torque, Vec3{});
}

TEST(ObjPusher, ItsForcePushesForATenthOfASecond) {
    // The force is disabled in the scene, so finding it enabled after two frames shows that
    // ObjPusher switched it on.
    Level s(Json::array({thing("Cart", {0, 1, 0},
                               floating({with("ConstantForce", {{"enabled", false}, {"force", {10, 0, 0}}}), with("ObjPusher")}))}));
    auto* force = s.find("Cart")->getComponent<ConstantForce>();
    s.h.frames(2);
    EXPECT_TRUE(force->enabled());
    s.h.seconds(0.2);
    EXPECT_FALSE(force->enabled());
    // About 0.1 s of 10 on a mass of 1.
    const float v = s.body("Cart")->velocity.x;
    EXPECT_GT(v, 0.7f);
    EXPECT_LT(v, 1.3f);
    s.h.seconds(0.5);
    // With no gravity the speed can stay the same over another half second only if the force has
    // really stopped.
    EXPECT_FLOAT_EQ(s.body("Cart")->velocity.x, v);
}

TEST(StickToObject, FollowsThePositionButNotTheRotation) {
    Level s(Json::array({object("Target", {{"position", {1, 2, 3}}}),
                         thing("Glued", {0, 0, 0}, {with("StickToObject", {{"ObjectForStick", "Target"}})})}));
    s.h.frames(1);
    GameObject* target = s.find("Target");
    // The target moves after the first frame, so a position copied once at the start would fail.
    // The glued object must land exactly on it, which also means that the gap between their
    // starting places is not kept.
    target->transform().setPosition({-4, 1, 7});
    target->transform().setRotation(Quat::euler(0, 45, 0));
    s.h.frames(1);
    EXPECT_EQ(s.find("Glued")->transform().position(), (Vec3{-4, 1, 7}));
    EXPECT_EQ(s.find("Glued")->transform().rotation(), Quat::identity());
}

TEST(NotFallUnderTerrain, IsRaisedOntoTheTerrainButNeverPulledDown) {
    // A flat field 2 high, 20 wide, from (-10, 0, -10); off the field nothing holds.
    Json terrain = thing("Terrain", {-10, 0, -10},
                         {with("TerrainCollider", {{"size", {20, 4, 20}}, {"resolution", 2}, {"heights", {0.5, 0.5, 0.5, 0.5}}})});
    // Height 0.5 times a size of 4 puts the ground at 2. A stone at 1 is lifted to 2, one at 5 is
    // left alone, and one at x = 30 lies beyond the field's edge at 10 and stays at -1.
    struct Case {
        Vec3 from;
        float y;
    } cases[] = {{{0, 1, 0}, 2}, {{3, 5, 3}, 5}, {{30, -1, 0}, -1}};
    for (const Case& c : cases) {
        Level s(Json::array({terrain, thing("Stone", c.from, {with("NotFallUnderTerrain")})}));
        s.h.frames(2);
        Vec3 p = s.find("Stone")->transform().position();
        EXPECT_NEAR(p.y, c.y, 1e-3f) << c.from.x << " " << c.from.y;
        EXPECT_EQ(p.x, c.from.x);
        EXPECT_EQ(p.z, c.from.z);
    }
}

// A goal volume facing +z at the origin and a ball rolling through it at `speed` along z.
Json goalLevel(const char* ballName, Vec3 from, float vz) {
    // Gravity is off, so the ball crosses the volume in a straight line at a steady speed.
    Json ball = thing(ballName, from, {with("SphereCollider", {{"radius", 0.2}}), with("Rigidbody", {{"useGravity", false}, {"velocity", {0, 0, vz}}})});
    Json gate = thing("Gate", {0, 0, 0},
                      {with("BoxCollider", {{"isTrigger", true}, {"size", {3, 2, 1}}, {"center", {0, 1, 0}}}),
                       with("FootballGate", {{"GoalEffect", "goal.json"}})},
                      {{"rotation", {0, 30, 0}}});
    return Json::array({gate, ball});
}

TEST(FootballGate, TheBallLeavingTheGoalEitherWaySetsOffTheEffectForASecond) {
    struct Case {
        const char* ball;
        Vec3 from;
        float vz;
        bool goal;
    } cases[] = {
        {"Ball", {0, 1, -3}, 4, true},  // in from the front, out through the back
        {"Ball", {0, 1, 3}, -4, true},  // in through the back, out at the front
        {"Stone", {0, 1, -3}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ball) + (c.vz > 0 ? " forwards" : " backwards"));
        Level s(goalLevel(c.ball, c.from, c.vz));
        // Inside the volume nothing happens yet.
        for (int i = 0; i < 120 && std::abs(s.find(c.ball)->transform().position().z) > 0.2f; ++i) s.h.frames(1);
        // The ball starts 3 away and moves at 4 per second, so it gets within 0.2 of the middle
        // after about 0.7 s, far below the limit of 120 frames. It is still inside the volume
        // here, and the effect must wait until it leaves.
        s.h.frames(1);
        EXPECT_EQ(s.count("Goal"), 0);
        // Leaving takes the ball about another quarter of a second, so the effect is some 0.75 s
        // old when counted. The further 1.1 s below then takes it past its one second of life.
        s.h.seconds(1);
        ASSERT_EQ(s.count("Goal"), c.goal ? 1 : 0);
        if (!c.goal) continue;
        GameObject* effect = s.find("Gate")->getComponent<FootballGate>()->goalEffect.get();
        ASSERT_NE(effect, nullptr);
        // The effect stands 0.8 above the gate's origin and takes the gate's heading of 30,
        // wherever the ball went out.
        EXPECT_EQ(effect->transform().position(), (Vec3{0, 0.8f, 0}));
        EXPECT_NEAR(effect->transform().eulerAngles().y, 30, 1e-2f);
        s.h.seconds(1.1);
        EXPECT_EQ(s.count("Goal"), 0);
    }
}

TEST(BackToTrigger, StraysUpToHalfAUnitOutsideItsZoneThenSnapsToItsSurface) {
    // A 2 m cube zone at the origin: its surface at x = 1.
    struct Case {
        float x;
        float after;
    } cases[] = {{0.5f, 0.5f}, {1.4f, 1.4f}, {1.6f, 1}};
    // At 1.4 the dog is 0.4 outside the surface and may stay; at 1.6 it is 0.6 outside, over the
    // half unit, and is set back to x = 1. At 0.5 it is inside and is not touched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Level s(Json::array({thing("Zone", {0, 0, 0}, {with("BoxCollider", {{"isTrigger", true}, {"size", {2, 2, 2}}})}),
                             thing("Dog", {c.x, 0, 0}, {with("BackToTrigger", {{"triggerZone", "Zone"}})})}));
        s.h.frames(2);
        EXPECT_NEAR(s.find("Dog")->transform().position().x, c.after, 1e-4f);
    }
}

} // namespace
