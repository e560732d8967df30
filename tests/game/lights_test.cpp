// The flashlight, its animation starter and the lamps that fade in near the player.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "game/player/FlashLight.h"
#include "game/world/LightScript.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json at(Vec3 p) { return {p.x, p.y, p.z}; }

// A lamp of full brightness 1.5 at the origin and a stand-in for the rig.
Json lampScene(Json lampScript, Vec3 player, Json lampExtra = Json::array()) {
    Json comps = {with("Light", {{"intensity", 1.5}, {"range", 8}}), with("LightScript", lampScript)};
    // Further components go on the lamp object itself, so a trigger volume passed here belongs to
    // the lamp and needs no object of its own.
    for (auto& c : lampExtra) comps.push_back(c);
    // Kinematic and without gravity, the body stays exactly where a test puts it. A falling player
    // would change the distance to the lamp while frames are being counted.
    Json playerComps = {with("BoxCollider", {{"size", {0.5, 1.8, 0.5}}}), with("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})};
    return scene({object("Lamp", {{"components", comps}}),
                  object("Player", {{"tag", "Player"}, {"position", at(player)}, {"components", playerComps}})});
}

struct Lamp {
    // The parameter shadows the member and has already been moved from, hence this->s. EXPECT is
    // used because the ASSERT macros return from the function, which a constructor does not allow.
    explicit Lamp(Json s) : s(std::move(s)) { EXPECT_TRUE(this->s.errors.empty()); }
    Light& light() { return *s.find("Lamp")->getComponent<Light>(); }
    GameObject& player() { return *s.find("Player"); }
    // Frames until the light is dark (or `limit`); the last fade step may dip below 0.
    int framesToDark(int limit = 200) {
        // A lamp that never goes dark ends the loop at the limit, so the caller sees 200 and fails
        // its comparison instead of hanging. The 1e-4 margin absorbs rounding left over from many
        // small float steps.
        int n = 0;
        while (light().intensity > 1e-4f && n < limit) s.frames(1), ++n;
        return n;
    }
    int framesToFull(float full, int limit = 200) {
        int n = 0;
        while (light().intensity < full - 1e-4f && n < limit) s.frames(1), ++n;
        return n;
    }
    PlayerScene s;
};

TEST(LightScript, ALampOfBrightnessOnePointFiveFadesOutAndInInFiftyFrames) {
    // At 20 units the player is well beyond the available distance of 5, so the lamp starts fading
    // from its very first frame.
    Lamp l(lampScene({{"availableDistance", 5}}, {20, 0, 0}));
    l.s.frames(1);
    EXPECT_FLOAT_EQ(l.s.find("Lamp")->getComponent<LightScript>()->Brightness, 1.5f);
    // The fade moves 0.03 a frame, and 1.5 / 0.03 = 50. One frame has already run and left 1.47,
    // so 49 more are counted here and the 1 is added back.
    EXPECT_EQ(l.framesToDark() + 1, 50) << "the first frame already stepped down";
    EXPECT_TRUE(l.light().enabled()) << "the light goes off only on the frame after reaching 0";
    // Rounding may leave a tiny positive rest after 50 steps, and one more step then lands just
    // under -0.03. The bound allows that single overshoot and no second one.
    EXPECT_GE(l.light().intensity, -0.03f - 1e-5f);
    l.s.frames(1);
    EXPECT_FALSE(l.light().enabled());

    // Three units is inside the available distance of 5, so the same lamp has to switch on again
    // and climb back.
    l.player().transform().setPosition({3, 0, 0});
    l.s.frames(1);
    EXPECT_TRUE(l.light().enabled());
    EXPECT_EQ(l.framesToFull(1.5f) + 1, 50);
    // Thirty further steps would add 0.9 if the climb had no upper stop, far more than the 0.03
    // allowed below.
    l.s.frames(30);
    EXPECT_GE(l.light().intensity, 1.5f - 1e-4f);
    EXPECT_LE(l.light().intensity, 1.5f + 0.03f) << "fading in ends at most one step above";
}

TEST(LightScript, WhileTheRigIsAwayTheLampKeepsToTheLastDistanceItMeasured) {
    Lamp l(lampScene({{"availableDistance", 5}}, {2, 0, 0}));
    // These frames let the lamp measure the near distance of 2 before the rig disappears.
    l.s.frames(10);
    l.player().setActive(false);
    l.player().transform().setPosition({50, 0, 0});
    // A full fade takes 50 frames, so after 100 the lamp would long be dark if it had noticed the
    // hidden rig's new place 50 units away.
    l.s.frames(100);
    EXPECT_TRUE(l.light().enabled());
    EXPECT_GE(l.light().intensity, 1.5f - 1e-4f) << "a cutscene hides the rig; the lamp near it stays lit";
    l.player().setActive(true);
    // The count starts from full brightness on the first frame after the rig returns, so no frame
    // has to be added here.
    EXPECT_EQ(l.framesToDark(), 50);
}

TEST(LightScript, InTriggerModeTheLampGlowsOnlyWhileThePlayerStandsInItsVolume) {
    // Distance plays no part: the player is right by the lamp but outside its volume.
    Json volume = Json::array({with("BoxCollider", {{"isTrigger", true}, {"center", {0, 0, 6}}, {"size", {2, 2, 2}}})});
    // With an available distance of 100 the distance rule would keep this lamp lit. The volume
    // spans z 5 to 7 while the player stands at z 0, so going dark can only come from the trigger
    // rule.
    Lamp l(lampScene({{"availableDistance", 100}, {"TriggerLight", true}}, {1, 0, 0}, volume));
    // More than zero frames shows that the lamp was lit at the start. The check for a disabled
    // light below catches the case where the count merely ran into its limit.
    EXPECT_GT(l.framesToDark(), 0);
    l.s.frames(2);
    EXPECT_FALSE(l.light().enabled());

    l.player().transform().setPosition({0, 0, 6});
    l.s.seconds(2);
    EXPECT_TRUE(l.light().enabled());
    EXPECT_GE(l.light().intensity, 1.5f - 1e-4f);
    EXPECT_TRUE(l.s.find("Lamp")->getComponent<LightScript>()->LightOn);

    l.player().transform().setPosition({0, 0, 20});
    l.s.frames(3);
    EXPECT_FALSE(l.s.find("Lamp")->getComponent<LightScript>()->LightOn);
    l.s.seconds(2);
    EXPECT_FALSE(l.light().enabled());
}

// The game's flashlight template, placed for a stand-in rig and a target off to the side.
Json flashScene() {
    // The components given here name the objects this scene uses for the player and the aim.
    Json fl = object("FlashLight", {{"template", "templates/player/flashlight.json"},
                                    {"components", {with("FlashLight", {{"Player", "Rig"}, {"Target", "Rig/Ahead"}})}}});
    // Ahead is a child of the rig and moves along with it, so the direction from the rig to the
    // target stays the same wherever a test places the rig.
    Json rigObj = object("Rig", {{"position", at({0, 1, 0})}, {"children", {object("Ahead", {{"position", at({6, 0, 0})}})}}});
    // The zone is 1 deep around z 10, so it reaches from 9.5 to 10.5. The rig carries no collider
    // in this scene, which leaves the flashlight itself to set the zone off.
    Json zone = object("FlashOnTrigger", {{"position", at({0, 1, 10})}, {"components", {with("BoxCollider", {{"isTrigger", true}, {"size", {4, 4, 1}}})}}});
    return scene({rigObj, fl, zone});
}

TEST(FlashLight, FollowsThePlayerWhileOffWithoutTurningAndSwaysAfterTheTargetOnceOn) {
    PlayerScene s(flashScene(), {"templates/player/flashlight.json"});
    ASSERT_TRUE(s.errors.empty());
    GameObject* rig = s.find("Rig");
    GameObject* fl = s.find("FlashLight");
    GameObject* beam = s.find("FlashLight/Beam");
    const Quat start = fl->transform().rotation();

    // At z 4 the zone's near face is still 5.5 units away, so the flashlight follows but has to
    // stay off.
    rig->transform().setPosition({0, 1, 4});
    s.frames(2);
    EXPECT_NEAR(distance(fl->transform().position(), {0, 1, 4}), 0, 1e-4);
    EXPECT_NEAR(angleBetween(fl->transform().rotation(), start), 0, 1e-3) << "off: no turning";
    EXPECT_FALSE(beam->activeSelf());

    rig->transform().setPosition({0, 1, 10});
    s.frames(3);
    EXPECT_TRUE(fl->getComponent<FlashLight>()->FlashOn);
    EXPECT_TRUE(beam->activeSelf());
    // Angle in degrees between where the flashlight points and where the target lies. It is worked
    // out anew on each call because both objects may have moved.
    auto offAim = [&] {
        const Vec3 to = s.find("Rig/Ahead")->transform().position() - fl->transform().position();
        return angleBetween(fl->transform().rotation(), Quat::lookRotation(to));
    };
    // Measured only three frames after the move, while most of the turn is still to come. Read
    // later, the lag could no longer be seen.
    const float early = offAim();
    EXPECT_GT(early, 30) << "it lags behind the view";
    s.seconds(3);
    EXPECT_LT(offAim(), 2);
    EXPECT_NEAR(distance(fl->transform().position(), {0, 1, 10}), 0, 1e-4);
}

TEST(FlashLightAnimationStarter, FiresDoItsDelayAfterTheFlashlightsMarkerEntersAndIgnoresOthers) {
    // Done has no way out, so a single Do leaves a lasting trace and the test need not catch the
    // exact frame on which it fired.
    Json ctl = {{"parameters", {{"Do", "trigger"}}},
                {"default", "Idle"},
                {"states", {{{"name", "Idle"}, {"transitions", {{{"to", "Done"}, {"when", {{{"trigger", "Do"}}}}}}}},
                            {{"name", "Done"}}}}};
    Json starter = object("Starter", {{"components", {with("BoxCollider", {{"isTrigger", true}, {"size", {2, 2, 2}}}),
                                                      with("Animator", {{"controller", "anim/starter.json"}}),
                                                      with("FlashLightAnimationStarter", {{"Delay", 1.5}})}}});
    auto mover = [](const char* name) {
        // Both movers wait at z 10, clear of the starter's box, which ends at z 1. They differ in
        // name only, so the name must decide which one counts.
        return object(name, {{"position", at({0, 0, 10})}, {"components", {with("SphereCollider", {{"isTrigger", true}, {"radius", 0.2}})}}});
    };
    PlayerScene s(scene({starter, mover("Stranger"), mover("FlashLightTrigger")}), {}, {{"anim/starter.json", ctl}});
    // The streamed message is evaluated only when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    Animator* a = s.find("Starter")->getComponent<Animator>();
    s.find("Stranger")->transform().setPosition({0, 0, 0});
    // Three seconds is twice the delay, so a start wrongly set off by the stranger would already
    // have shown.
    s.seconds(3);
    EXPECT_TRUE(a->isInState("Idle"));
    s.find("FlashLightTrigger")->transform().setPosition({0, 0, 0});
    // 1.4 s falls just short of the delay of 1.5 and the next 0.2 s carries the total to 1.6,
    // which pins the firing moment between the two.
    s.seconds(1.4);
    EXPECT_TRUE(a->isInState("Idle"));
    s.seconds(0.2);
    EXPECT_TRUE(a->isInState("Done"));
}

} // namespace
