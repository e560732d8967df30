// Vorgo's alarm and chase: the switch to the chase, chase music, giving up by distance,
// a thrown object's hit, the cannon arena where the chase is off, the stalk radius.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "game/antagonist/ThirdPersonCharacter.h"
#include "game/flow/VolumeControler.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json chaseScene(Vec3 playerAt = {0, 0, 20}) {
    return scene({floorBlock(),
                  playerRig(playerAt),
                  music("LevelMusic", true),
                  music("ChaseMusic", false),
                  waypoint("W0", {-5, 0, 10}),
                  waypoint("W1", {5, 0, 10}),
                  waypoint("W2", {5, 0, -10}),
                  // A rock thrown past, fast enough to count as a hit.
                  {{"name", "Rock"},
                   {"position", {30, 5, 30}},
                   {"components",
                    {component("BoxCollider", {{"size", {0.3, 0.3, 0.3}}}), component("ThrowBullet"),
                     component("Rigidbody", {{"useGravity", false}, {"velocity", {0, 0, 6}}})}}},
                  {{"name", "Radius"},
                   {"tag", "StalkRadius"},
                   {"position", {-30, 0, -30}},
                   {"components", {component("BoxCollider", {{"isTrigger", true}})}}},
                  antagonist(vorgoBrain({"W0", "W1", "W2"}))});
}

// Loaded, his first frame run, standing still so that only the brain acts.
struct Chase : VorgoWorld {
    explicit Chase(const std::string& sceneName = "House1Floor") : VorgoWorld({{sceneName, chaseScene()}}) {
        mustLoad(0);
        frames(1);
        brain().agent->isStopped = true;
    }
    VolumeControler& fader(const char* path) { return *at(path)->getComponent<VolumeControler>(); }
    AudioSource& sound(const char* path) { return *at(path)->getComponent<AudioSource>(); }
    void alarm() {
        brain().Alarm = true;
        frames(1);
    }
    void playerTo(float z) { player()->transform().setPosition({0, 0, z}); }
};

TEST(VorgoChase, TheAlarmTurnsHimOnThePlayer) {
    Chase h;
    const std::string waypoint = h.targetName();
    ASSERT_TRUE(h.shown(waypoint));
    h.alarm();
    AICharacterControl& b = h.brain();
    EXPECT_EQ(h.targetName(), "FPSController");
    EXPECT_FALSE(h.shown(waypoint)); // the waypoint he was walking to
    EXPECT_FLOAT_EQ(b.agent->speed, 5);
    EXPECT_FLOAT_EQ(h.vorgoObject()->getComponent<ThirdPersonCharacter>()->StepRate, 0.35f);
    EXPECT_TRUE(h.shown("AIThirdPersonController/Alarm"));
    EXPECT_FALSE(h.shown("AIThirdPersonController/Sight"));
    EXPECT_TRUE(b.Stop);
    EXPECT_FALSE(b.Alarm);
    EXPECT_FLOAT_EQ(b.ChaseDistance1, 50);

    // The chase music a second later.
    h.seconds(0.9);
    EXPECT_FALSE(h.shown("ChaseMusic"));
    EXPECT_FALSE(h.fader("LevelMusic").MusicOff);
    h.seconds(0.15);
    EXPECT_TRUE(h.shown("ChaseMusic"));
    EXPECT_TRUE(h.sound("ChaseMusic").isPlaying());
    EXPECT_FLOAT_EQ(h.sound("ChaseMusic").volume(), 0.8f);
    EXPECT_TRUE(h.fader("LevelMusic").MusicOff);
    EXPECT_FALSE(h.fader("LevelMusic").MusicOn);
    EXPECT_FALSE(h.fader("ChaseMusic").MusicOff);
}

TEST(VorgoChase, GivingUpIsStrictAndUsesFiftyMetresForTheFirstFifteenSeconds) {
    struct Case {
        const char* name;
        bool afterFifteen;
        float distance;
        bool goesOn;
    };
    const Case cases[] = {
        {"early, at 50 m", false, 50, true},
        {"early, past 50 m", false, 50.5f, false},
        {"early, well past ChaseDistance", false, 30, true},
        {"later, at ChaseDistance", true, 10, true},
        {"later, past ChaseDistance", true, 10.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chase h;
        h.playerTo(5);
        h.alarm();
        if (c.afterFifteen) h.seconds(15.1);
        EXPECT_FLOAT_EQ(h.brain().ChaseDistance1, c.afterFifteen ? 10 : 50);
        h.playerTo(c.distance);
        h.frames(2);
        EXPECT_FLOAT_EQ(h.brain().CurrentDistance, c.distance);
        EXPECT_EQ(h.brain().Stop, c.goesOn);
        EXPECT_EQ(h.targetName() == "FPSController", c.goesOn);
    }
}

TEST(VorgoChase, GivingUpGoesBackToThePatrol) {
    Chase h;
    h.alarm();
    h.seconds(1.5); // the chase music has taken over
    h.playerTo(60);
    h.frames(1);
    AICharacterControl& b = h.brain();
    EXPECT_FALSE(b.Stop);
    EXPECT_TRUE(h.targetName() == "W1" || h.targetName() == "W2") << h.targetName();
    EXPECT_TRUE(h.shown(h.targetName()));
    EXPECT_FLOAT_EQ(b.agent->speed, 2); // the agent's own speed
    EXPECT_FLOAT_EQ(h.vorgoObject()->getComponent<ThirdPersonCharacter>()->StepRate, 0.5f);
    EXPECT_FALSE(h.shown("AIThirdPersonController/Alarm"));
    EXPECT_TRUE(h.fader("LevelMusic").MusicOn);
    EXPECT_FALSE(h.fader("LevelMusic").MusicOff);
    EXPECT_TRUE(h.fader("ChaseMusic").MusicOff);
    EXPECT_TRUE(h.shown("ChaseMusic")); // it fades out and stays on
    // The sight comes back 2 s later.
    h.seconds(1.9);
    EXPECT_FALSE(h.shown("AIThirdPersonController/Sight"));
    h.seconds(0.15);
    EXPECT_TRUE(h.shown("AIThirdPersonController/Sight"));
}

TEST(VorgoChase, AChaseGivenUpWithinASecondStillSwitchesToTheChaseMusic) {
    Chase h;
    h.alarm();
    h.seconds(0.5);
    h.brain().StopMethod();
    EXPECT_TRUE(h.fader("LevelMusic").MusicOn);
    h.seconds(0.6);
    // The music switch was never cancelled: chase music on, level music fading out.
    EXPECT_TRUE(h.shown("ChaseMusic"));
    EXPECT_FALSE(h.fader("ChaseMusic").MusicOff);
    EXPECT_TRUE(h.fader("LevelMusic").MusicOff);
    EXPECT_FALSE(h.fader("LevelMusic").MusicOn);
    EXPECT_FALSE(h.brain().Stop);
}

TEST(VorgoChase, AThrownObjectRaisesTheAlarmAndRestartsAChase) {
    Chase h;
    h.playerTo(5);
    ASSERT_EQ(h.at("Rock")->tag(), "ThrowBullet");
    h.touch("AIThirdPersonController", "Rock");
    EXPECT_TRUE(h.brain().Alarm);
    h.frames(1);
    EXPECT_FALSE(h.at("Rock")); // broken
    EXPECT_EQ(h.brain().animator->stateName(), "BatHit");
    EXPECT_TRUE(h.brain().Stop);

    // Later in the chase, another hit.
    h.seconds(16);
    EXPECT_FLOAT_EQ(h.brain().ChaseDistance1, 10);
    const float played = h.sound("ChaseMusic").time();
    EXPECT_GT(played, 14);
    GameObject* rock = h.world().createObject("Rock2");
    rock->setTag("ThrowBullet");
    h.touch("AIThirdPersonController", "Rock2");
    h.frames(1);
    EXPECT_FLOAT_EQ(h.brain().ChaseDistance1, 50);
    h.seconds(1.1);
    EXPECT_LT(h.sound("ChaseMusic").time(), 0.2f); // from the beginning
}

TEST(VorgoChase, TheChaseIsOffInTheCannonArena) {
    Chase h("BonusLevel");
    const std::string waypoint = h.targetName();
    h.alarm();
    h.frames(5);
    EXPECT_TRUE(h.brain().Alarm); // never handled
    EXPECT_FALSE(h.brain().Stop);
    EXPECT_EQ(h.targetName(), waypoint);
    EXPECT_TRUE(h.shown("AIThirdPersonController/Sight"));
    // Nor does a chase end by distance there.
    h.brain().Stop = true;
    h.playerTo(80);
    h.frames(2);
    EXPECT_TRUE(h.brain().Stop);
}

TEST(VorgoChase, AStalkRadiusSetsTheNormalPaceAndLeavingItTheFastest) {
    Chase h;
    AICharacterControl& b = h.brain();
    EXPECT_FLOAT_EQ(b.normalSpeed, 2);
    EXPECT_FLOAT_EQ(b.agent->speed, 3); // FastestSpeed from creation on
    h.touch("AIThirdPersonController", "Radius");
    EXPECT_FLOAT_EQ(b.agent->speed, 2);
    EXPECT_EQ(h.world().log().lines().back(), "normal");
    h.untouch("AIThirdPersonController", "Radius");
    EXPECT_FLOAT_EQ(b.agent->speed, 3);
    EXPECT_EQ(h.world().log().lines().back(), "fast");
    // Also during a chase, until the next change of state.
    h.alarm();
    h.touch("AIThirdPersonController", "Radius");
    EXPECT_FLOAT_EQ(b.agent->speed, 2);
    EXPECT_TRUE(b.Stop);
}

// Scene faults that would otherwise crash: a route too short to draw from, no sight, no
// sound, no music.
TEST(VorgoChase, AShortRouteAndMissingReferencesAreSurvived) {
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        std::vector<std::string> route;
        for (int i = 0; i < n; ++i)
            route.push_back("W" + std::to_string(i));
        VorgoWorld h({{"House1Floor", scene({floorBlock(), playerRig({0, 0, 30}), waypoint("W0", {5, 0, 5}),
                                             antagonist({{"Waypoints", route}})})}});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        EXPECT_EQ(h.targetName(), n ? "W0" : "");
        h.brain().Alarm = true;
        h.seconds(1.5);
        EXPECT_EQ(h.targetName(), "FPSController");
        h.brain().StopMethod();
        EXPECT_EQ(h.targetName(), n ? "W0" : "");
        h.seconds(2.5);
    }
}

} // namespace
