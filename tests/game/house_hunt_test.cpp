// Vorgo in the house's ground floor, played headless on the game's own content: he
// chases the player he sees, a wardrobe closed on the player ends the chase, and the back
// door stays locked.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/HideTrigger.h"
#include "game/flow/VolumeControler.h"
#include "game/player/ForCamRotate.h"
#include "game/props/Doors.h"
#include "tests/game/story_level.h"

namespace vorgo::testing {
namespace {

struct House : StoryLevel {
    void enter() { StoryLevel::enter("House1Floor"); }
    GameObject* vorgo() { return at("AIThirdPersonController"); }
    AICharacterControl& brain() { return *vorgo()->getComponent<AICharacterControl>(); }

    // Vorgo somewhere in the hall, looking along `heading`.
    void placeVorgo(Vec3 p, float heading) {
        vorgo()->transform().setPosition(p);
        vorgo()->transform().setRotation(Quat::euler(0, heading, 0));
    }
};

TEST(HouseHunt, SeenInTheHallThePlayerIsChasedToTheChaseMusicAndCaughtAndTheHouseLoadsAgain) {
    House h;
    ASSERT_NO_FATAL_FAILURE(h.enter());
    EXPECT_FALSE(h.at("ChaseMusic")->activeSelf());
    h.placeVorgo({-1, 0.05f, 22.5f}, 180);
    h.standAt({-1, 1, 15}, 0);
    EXPECT_TRUE(h.brain().Stop) << "the alarm is raised";
    h.seconds(1.2);
    EXPECT_TRUE(h.at("ChaseMusic")->activeSelf());
    EXPECT_TRUE(h.at("LevelMusic")->getComponent<VolumeControler>()->MusicOff);

    h.seconds(2.5);
    EXPECT_EQ(h.vorgo(), nullptr) << "he is gone once he has the player";
    EXPECT_TRUE(h.world().findWithTag("ViewDirectionMarker"));
    // The restart shows an advert on the way; it is watched to its end.
    for (int i = 0; i < 40 && !h.vorgo(); ++i) {
        h.seconds(0.1);
        if (h.ads->showing) h.ads->finish();
    }
    EXPECT_EQ(h.scene(), "House1Floor");
    ASSERT_NE(h.vorgo(), nullptr) << "the house was loaded again, Vorgo with it";
    EXPECT_FALSE(h.brain().Stop);
}

// Out of the front door he cannot follow: 9 m of lead end the chase once its first
// 15 s are over, and the level music comes back.
TEST(HouseHunt, AChaseEndsWhenThePlayerKeepsFarEnoughAway) {
    House h;
    ASSERT_NO_FATAL_FAILURE(h.enter());
    h.brain().Alarm = true;
    h.frames(1);
    ASSERT_TRUE(h.brain().Stop);
    h.standAt({-1, 1, 2}, 0);
    h.seconds(14);
    EXPECT_TRUE(h.brain().Stop) << "at first only 50 m are far enough";
    EXPECT_GT(h.brain().CurrentDistance, 9);
    h.seconds(1.5);
    EXPECT_FALSE(h.brain().Stop);
    EXPECT_TRUE(h.at("LevelMusic")->getComponent<VolumeControler>()->MusicOn);
    EXPECT_TRUE(h.at("ChaseMusic")->getComponent<VolumeControler>()->MusicOff);
}

TEST(HouseHunt, AWardrobeClosedOnThePlayerEndsTheChase) {
    House h;
    ASSERT_NO_FATAL_FAILURE(h.enter());
    h.brain().Alarm = true;
    h.placeVorgo({-1, 0.05f, 23.0f}, 0);
    h.frames(1);
    ASSERT_TRUE(h.brain().Stop);

    // Inside the living room's wardrobe, looking out at its door.
    h.standAt({-7.3f, 1, 14.0f}, 90);
    Doors& door = *h.at("LivingRoom/HideDoor")->getComponent<Doors>();
    EXPECT_TRUE(h.at("LivingRoom/HideVolume")->getComponent<HideTrigger>()->Drobed);
    ASSERT_TRUE(door.Active) << "the door is in view";
    h.press("E");
    EXPECT_TRUE(door.Open);
    h.press("E");
    EXPECT_FALSE(door.Open);
    EXPECT_FALSE(h.player()->compareTag("Player")) << "hidden";
    EXPECT_FALSE(h.brain().Stop) << "the chase is over";
    h.seconds(4);
    ASSERT_NE(h.vorgo(), nullptr) << "he did not catch the player";
    EXPECT_FALSE(h.brain().Stop);
}

TEST(HouseHunt, TheBackDoorStaysLockedAndSaysSo) {
    House h;
    ASSERT_NO_FATAL_FAILURE(h.enter());
    h.vorgo()->setActive(false); // out of the way: this is about the door
    h.standAt({-1, 1, 23.6f}, 0);
    Doors& door = *h.at("Hall/BackDoor")->getComponent<Doors>();
    ASSERT_TRUE(door.Active);
    h.press("E");
    EXPECT_TRUE(h.at("LevelUI/Hints/Locked")->activeInHierarchy());
    EXPECT_FALSE(door.Open);
    h.rt->input().setAxis("Vertical", 1);
    h.seconds(1.5);
    h.rt->input().clearAxis("Vertical");
    EXPECT_LT(h.player()->transform().position().z, 24.8f) << "the leaf is in the way";
}

} // namespace
} // namespace vorgo::testing
