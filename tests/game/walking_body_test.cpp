// The walking body: turning towards the move and walking along its facing, by the
// transform or through a moving rigid body, the animation it drives, the speed near the
// player, and footsteps by floor kind.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/antagonist/ThirdPersonCharacter.h"
#include "game/player/FloorScanner.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Hands the body the same move every frame, as the brain would.
struct Steer : Component {
    Vec3 move;
    void onFrame() override {
        if (auto* body = gameObject().getComponent<ThirdPersonCharacter>()) body->Move(move, false, false);
    }
};
const Registration steerReg =
    registerComponent<Steer>("TestSteer", [](auto& t) { t.field("move", &Steer::move); });

Json walker(Json body = Json::object(), bool rigidBody = false, Vec3 at = {0, 0, 0}) {
    Json comps = {
        component("ThirdPersonCharacter", body), component("TestSteer"),
        component("Animator", {{"controller", vorgoController()}}),
        component("CapsuleCollider", {{"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}}),
        component("SphereCollider", {{"isTrigger", true}, {"radius", 0.8}, {"center", {0, 0.9, 0}}})};
    if (rigidBody) comps.push_back(component("Rigidbody", {{"freezeRotation", true}}));
    return {{"name", "Walker"},
            {"position", v3(at)},
            {"components", comps},
            {"children",
             {{{"name", "Probe"},
               {"position", {0, 0.5, 0}},
               {"components", {component("FloorScanner", {{"Range", 2}})}}}}}};
}

// Moves the probe aside after the body's frame step and back in the late step: the probe
// itself or the walker it hangs from; or shortens its ray for that time.
struct ShiftProbe : Component {
    int what = 0; // 0 the probe, 1 the walker, 2 the probe's range
    void onFrame() override { shift(true); }
    void onLateFrame() override { shift(false); }
    void shift(bool away) {
        GameObject& probe = *gameObject().findChild("Probe");
        if (what == 0) probe.transform().setLocalPosition(away ? Vec3{5, 0.5f, 0} : Vec3{0, 0.5f, 0});
        if (what == 1) transform().setLocalPosition(away ? Vec3{5, 0, 0} : Vec3{0, 0, 0});
        if (what == 2) probe.getComponent<FloorScanner>()->Range = away ? 0.1f : 2.0f;
    }
};
const Registration shiftReg =
    registerComponent<ShiftProbe>("TestShiftProbe", [](auto& t) { t.field("what", &ShiftProbe::what); });

Json bodyScene(Json walkerJson, const std::string& floorTag, Json extra = Json::array()) {
    Json f = floorBlock();
    f["tag"] = floorTag;
    Json objects = {f, playerRig({30, 0, 30}), walkerJson};
    for (auto& o : extra)
        objects.push_back(o);
    return scene(objects);
}

struct Body : VorgoWorld {
    explicit Body(Json walkerJson, const std::string& floorTag = "Untagged", Json extra = Json::array())
        : VorgoWorld({{"House1Floor", bodyScene(walkerJson, floorTag, extra)}}) {
        content.write("templates/wood.json", R"({"name": "WoodStep"})");
        content.write("templates/grass.json", R"({"name": "GrassStep"})");
        mustLoad(0);
    }
    GameObject* walker() { return at("Walker"); }
    ThirdPersonCharacter& body() { return *walker()->getComponent<ThirdPersonCharacter>(); }
    void steer(Vec3 v) { walker()->getComponent<Steer>()->move = v; }
    Vec3 pos() { return walker()->transform().position(); }
};

TEST(WalkingBody, TurnsTowardsTheMoveAndWalksAtItsSpeedTimesTheMultiplier) {
    struct Case {
        const char* name;
        bool rigidBody;
        float multiplier;
    };
    for (Case c :
         {Case{"by the transform", false, 1}, Case{"by the transform, faster", false, 1.5f},
          Case{"through the rigid body", true, 1}, Case{"through the rigid body, slower", true, 0.5f}}) {
        SCOPED_TRACE(c.name);
        Body h(
            walker({{"m_MoveSpeedMultiplier", c.multiplier}, {"m_AnimSpeedMultiplier", 1.3}}, c.rigidBody));
        h.steer({3, 0, 0}); // to the right of where he faces
        h.seconds(2);
        EXPECT_GT(dot(h.walker()->transform().forward(), Vec3{1, 0, 0}), 0.999f);
        const Vec3 before = h.pos();
        h.seconds(1);
        const Vec3 step = h.pos() - before;
        EXPECT_NEAR(step.x, 3 * c.multiplier, 0.1f);
        EXPECT_NEAR(step.z, 0, 0.05f);
        EXPECT_NEAR(h.pos().y, 0, 0.05f); // on the floor
        Animator& a = *h.walker()->getComponent<Animator>();
        EXPECT_NEAR(a.GetFloat("Forward"), 1, 1e-3f); // the amount is capped at 1
        EXPECT_NEAR(a.GetFloat("Turn"), 0, 1e-2f);
        EXPECT_TRUE(a.GetBool("OnGround"));
        EXPECT_FLOAT_EQ(a.speed, 1.3f);
        // A slow move walks slowly and shows a small amount; standing plays at normal speed.
        h.steer({0.5f, 0, 0});
        h.seconds(0.5);
        EXPECT_NEAR(a.GetFloat("Forward"), 0.5f, 1e-3f);
        h.steer({});
        h.seconds(0.5);
        EXPECT_FLOAT_EQ(a.speed, 1);
        EXPECT_NEAR(a.GetFloat("Forward"), 0, 1e-3f);
    }
}

TEST(WalkingBody, AMoveBehindHimTurnsHimOnTheSpotFirst) {
    Body h(walker());
    h.steer({0, 0, -2});
    h.frames(1);
    EXPECT_LT(distance(h.pos(), {0, 0, 0}), 1e-3f); // nothing of the move lies ahead
    h.seconds(3);
    EXPECT_GT(dot(h.walker()->transform().forward(), Vec3{0, 0, -1}), 0.999f);
    EXPECT_LT(h.pos().z, -2);
}

TEST(WalkingBody, InTheAirAMovingBodyFallsAndIsNotSteered) {
    Body h(walker(Json::object(), true, {0, 5, 0}));
    h.steer({3, 0, 0});
    h.seconds(0.3);
    EXPECT_FALSE(h.body().m_IsGrounded);
    EXPECT_FALSE(h.walker()->getComponent<Animator>()->GetBool("OnGround"));
    EXPECT_NEAR(h.pos().x, 0, 0.01f);
    EXPECT_LT(h.pos().y, 4.5f);
    h.seconds(2);
    EXPECT_TRUE(h.body().m_IsGrounded);
    EXPECT_GT(h.pos().x, 1);
}

TEST(WalkingBody, TheSpeedNearThePlayerForCreaturesAndLadies) {
    struct Case {
        const char* name;
        bool creature, lady;
        float near, away;
    };
    for (Case c : {Case{"creature", true, false, 1.0f, 1.5f}, Case{"lady", false, true, 0.2f, 0.5f},
                   Case{"neither", false, false, 0.8f, 0.8f}}) {
        SCOPED_TRACE(c.name);
        Body h(walker({{"Creature", c.creature}, {"Lady", c.lady}, {"m_MoveSpeedMultiplier", 0.8}}));
        h.frames(1);
        h.touch("Walker", "Floor"); // not the player: nothing
        EXPECT_FLOAT_EQ(h.body().m_MoveSpeedMultiplier, 0.8f);
        h.touch("Walker", "FPSController");
        EXPECT_FLOAT_EQ(h.body().m_MoveSpeedMultiplier, c.near);
        h.untouch("Walker", "FPSController");
        EXPECT_FLOAT_EQ(h.body().m_MoveSpeedMultiplier, c.away);
    }
}

TEST(WalkingBody, FootstepsByFloorKindAtTheStepRate) {
    struct Case {
        const char* floor;
        const char* step; // what is left, or nothing
    };
    for (Case c :
         {Case{"WoodFloor", "WoodStep"}, Case{"GrassFloor", "GrassStep"}, Case{"StoneFloor", nullptr}}) {
        SCOPED_TRACE(c.floor);
        Body h(walker({{"FootStep", {"templates/wood.json", "templates/grass.json"}},
                       {"FloorScanner", "Walker/Probe"},
                       {"StepRate", 0.5}}),
               c.floor);
        // The probe reads the floor kind from the floor's tag, once he stands on it.
        h.frames(2);
        h.steer({2, 0, 0});
        int spawned = 0, most = 0;
        GameObject* last = nullptr;
        for (int i = 0; i < 124; ++i) { // 2 s and a bit
            h.frames(1);
            GameObject* now = h.body().footStep.get();
            if (now && now != last) ++spawned;
            last = now;
            int live = 0;
            for (auto* r : h.world().roots())
                live += r->name() == "WoodStep" || r->name() == "GrassStep";
            most = std::max(most, live);
        }
        if (!c.step) {
            EXPECT_EQ(spawned, 0);
            continue;
        }
        // One at once, then one each StepRate and a frame: 4 in 2 s; each gone after 1 s.
        EXPECT_EQ(spawned, 4);
        EXPECT_EQ(most, 2);
        EXPECT_EQ(h.body().footStep->name(), c.step);
        // Standing or shuffling (a move of 0.1 or less) leaves no steps.
        h.steer({0.1f, 0, 0});
        ObjectRef lastStep = h.body().footStep;
        h.seconds(2);
        EXPECT_TRUE(h.body().footStep == lastStep);
        EXPECT_FALSE(lastStep); // and the last one is gone
    }
}

Json tagged(Json o, const std::string& tag, bool trigger = false) {
    o["tag"] = tag;
    if (trigger) o["components"][0]["isTrigger"] = true;
    return o;
}

// The ground check and the floor probe look down the same line, and one ray serves both
// where it can: each must still find what a ray of its own finds, over triggers, planks
// between the probe and the feet, and floors in and out of the check's reach.
TEST(WalkingBody, TheGroundCheckAndTheFloorProbeFindWhatTheirOwnRaysFind) {
    struct Case {
        const char* name;
        float height; // of the walker above the floor's top
        Json extra;
        bool grounded;
        const char* floor; // the probe's floor flag then, or none
    };
    const Json none = Json::array();
    for (const Case& c : {
             Case{"standing on the floor", 0, none, true, "WoodFloor"},
             Case{"the floor within the check's reach", 0.25f, none, true, "WoodFloor"},
             Case{"the floor only within the probe's reach", 0.5f, none, false, "WoodFloor"},
             Case{"high in the air", 5, none, false, nullptr},
             Case{"a thin trigger just above the floor",
                  0,
                  {tagged(block("Puddle", {0, 0.05f, 0}, {2, 0.04f, 2}), "GrassFloor", true)},
                  true,
                  "GrassFloor"},
             Case{"a plank between the probe and the feet",
                  0,
                  {tagged(block("Plank", {0, 0.25f, 0}, {2, 0.1f, 2}), "StoneFloor")},
                  true,
                  "StoneFloor"},
             Case{"a slab that holds the feet, high above the floor",
                  1,
                  {tagged(block("Slab", {0, 1.1f, 0}, {2, 0.4f, 2}), "GroundFloor")},
                  false,
                  "GroundFloor"},
         }) {
        SCOPED_TRACE(c.name);
        Body h(walker({{"FloorScanner", "Walker/Probe"}}, false, {0, c.height, 0}), "WoodFloor", c.extra);
        h.frames(3);
        PhysicsSystem& physics = *PhysicsSystem::of(h.world());
        const Vec3 feet = h.pos() + Vec3{0, 0.1f, 0};
        const bool ownGround =
            physics.raycast(feet, {0, -1, 0}, 0.4f, kDefaultRaycastLayers, QueryTriggerInteraction::Ignore).has_value();
        EXPECT_EQ(ownGround, c.grounded);
        EXPECT_EQ(h.body().m_IsGrounded, c.grounded);
        const auto& probe = *h.at("Walker/Probe")->getComponent<FloorScanner>();
        const std::string kind = c.floor ? c.floor : "";
        EXPECT_EQ(probe.WoodFloor, kind == "WoodFloor");
        EXPECT_EQ(probe.GrassFloor, kind == "GrassFloor");
        EXPECT_EQ(probe.StoneFloor, kind == "StoneFloor");
        EXPECT_EQ(probe.GroundFloor, kind == "GroundFloor");
    }
}

// A probe moved after the body cast its ray (by itself or with its parent), or given
// another range, casts again.
TEST(WalkingBody, AProbeMovedAfterTheBodysStepCastsItsOwnRay) {
    struct Case {
        const char* name;
        int what;
        bool onRug; // else nothing within the short ray
    };
    for (const Case c : {Case{"the probe moved", 0, true}, Case{"the walker moved", 1, true},
                         Case{"a shorter ray", 2, false}}) {
        SCOPED_TRACE(c.name);
        Json w = walker({{"FloorScanner", "Walker/Probe"}});
        w["components"].push_back(component("TestShiftProbe", {{"what", c.what}}));
        Body h(w, "WoodFloor", {tagged(block("Rug", {5, 0.005f, 0}, {2, 0.01f, 2}), "GrassFloor")});
        h.frames(3);
        EXPECT_TRUE(h.body().m_IsGrounded);
        const auto& probe = *h.at("Walker/Probe")->getComponent<FloorScanner>();
        EXPECT_EQ(probe.GrassFloor, c.onRug);
        EXPECT_FALSE(probe.WoodFloor);
    }
}

} // namespace
