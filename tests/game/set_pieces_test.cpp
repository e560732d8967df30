// The set pieces of the grounds and the house, played on the real levels: the bird
// house's gates, the fence closet and its scissors, the boards on the bridge and on the
// hall closet, the crates and the footbridge that break, the stone through the kitchen
// window that hurts the hand, and the bandage cut with the scissors. Each is used as a
// player uses it and survives a reload as the world condition keeps it.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/ThirdPersonCharacter.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/player/PlayerViewRay.h"
#include "tests/game/story_level.h"

namespace vorgo::testing {
namespace {

struct Level : StoryLevel {
    SaveWorldCondition& condition() { return *at("GameManager")->getComponent<SaveWorldCondition>(); }
    // The press on what is in view, then `s` seconds.
    void use(const Spot& spot, double s = 0.2) {
        standAt(spot);
        ASSERT_TRUE(buttonShown());
        press("E");
        seconds(s);
    }
    // Vorgo alone in `scene` (the player out of his way), walking from `from` to `waypoint`.
    void vorgoWalking(const char* scene, Vec3 from, const char* waypoint) {
        store().setInt("WakeUpScene", 1);
        ASSERT_NO_FATAL_FAILURE(enter(scene));
        player()->setActive(false);
        GameObject* vorgo = at("AIThirdPersonController");
        vorgo->setActive(false);
        vorgo->transform().setPosition(from);
        vorgo->setActive(true);
        vorgo->getComponent<AICharacterControl>()->SetTarget(at(waypoint));
    }
};

// The bird house's gates open once, in a short look through the player's eyes; the
// hairpin inside can be taken only then; open they stay, after a reload too.
TEST(SetPieces, TheBirdHousesGatesOpenOnceOnTheHairpinAndStayOpen) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    EXPECT_FALSE(level.shown("BirdHouseGates/Open/HairPin")) << "shut in";
    level.standAt(kBeforeBirdHouse);
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    level.frames(2);
    EXPECT_FALSE(level.player()->activeSelf()) << "the look through his eyes";
    EXPECT_TRUE(level.shown("BirdHouseGates/Closed/ScenePlayer/ScenePlayerCam"));
    level.seconds(2.2);
    ASSERT_TRUE(level.player()->activeSelf());
    EXPECT_LT(flatDistance(level.playerAt(), level.pos("BirdHouseGates/Closed/ScenePlayer")), 0.05f) << "where the double stood";
    EXPECT_EQ(level.store().getInt("BirdHouseOpened"), 1);
    EXPECT_TRUE(level.shown("BirdHouseGates/Open/Gates"));
    EXPECT_FALSE(level.shown("BirdHouseGates/Closed/Gates"));
    ASSERT_TRUE(level.buttonShown()) << "the hairpin";
    level.press("E");
    level.frames(1);
    EXPECT_EQ(level.inventory().HairPin, 1);

    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    EXPECT_FALSE(level.shown("BirdHouseGates/Closed")) << "nothing to open again";
    EXPECT_TRUE(level.shown("BirdHouseGates/Open/Gates"));
}

// The old tool cabinet at the garden fence tips over when its stuck door is pulled, and
// the garden scissors come down with the tools; after a reload it lies there.
TEST(SetPieces, TheFenceClosetFallsAndFreesTheGardenScissors) {
    const Spot beforeCabinet{{-17.0f, 1, 8.6f}, 0, 10};
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    EXPECT_FALSE(level.shown("FenceCloset/Spilled/GardenScissors"));
    ASSERT_NO_FATAL_FAILURE(level.use(beforeCabinet, 3.0));
    ASSERT_TRUE(level.player()->activeSelf());
    EXPECT_EQ(level.store().getInt("FenceCloset"), 1);
    EXPECT_GT(level.at("FenceCloset/Cabinet/Pivot")->transform().localEulerAngles().x, 80) << "on its face";
    EXPECT_FALSE(level.shown("FenceCloset/Hung"));
    ASSERT_TRUE(level.shown("FenceCloset/Spilled/GardenScissors"));
    level.lookAt(level.playerAt(), level.pos("FenceCloset/Spilled/GardenScissors"));
    ASSERT_TRUE(level.buttonShown()) << "the scissors";
    level.press("E");
    level.frames(1);
    EXPECT_EQ(level.inventory().GardenScissors, 1);

    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    EXPECT_FALSE(level.shown("FenceCloset/Cabinet"));
    EXPECT_FALSE(level.shown("FenceCloset/Hung"));
    EXPECT_TRUE(level.shown("FenceCloset/Fallen"));
    EXPECT_TRUE(level.shown("FenceCloset/Spilled"));
    EXPECT_FALSE(level.at("FenceCloset/Cabinet")->getComponent<Animator>()->enabled());
}

// Boards are nailed across the river bridge: without the crowbar they answer with their
// hint and hold; with it they fly off, the way is free and stays so.
TEST(SetPieces, TheCrowbarPriesTheBoardsOffTheRiverBridge) {
    for (bool crowbar : {false, true}) {
        SCOPED_TRACE(crowbar ? "with the crowbar" : "without it");
        Level level;
        if (crowbar) level.store().setInt("CrowBar", 1);
        level.store().setInt("WakeUpScene", 1);
        ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
        level.leaveVorgoOut();
        Vec3 boards = level.pos("River/BridgeBoards");
        // On the near bank, facing the bridge (the river runs along x - z = 51).
        const Spot before{boards + Vec3{-1.3f, 1, 1.3f}, 135};
        ASSERT_NO_FATAL_FAILURE(level.use(before, 1.5));
        EXPECT_EQ(level.shown("StoryUI/Remark_boards"), !crowbar);
        EXPECT_EQ(level.shown("River/BridgeBoards"), !crowbar);
        EXPECT_EQ(level.store().getInt("BridgeBoards"), crowbar ? 1 : 0);
        level.walkForward(1.5);
        const float along = (level.playerAt().x - boards.x) - (level.playerAt().z - boards.z);
        EXPECT_EQ(along > 1.0f, crowbar) << "onto the bridge";
        if (!crowbar) continue;
        ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
        EXPECT_FALSE(level.shown("River/BridgeBoards"));
    }
}

// By the garage, a crate thrown at the cracked crates on the woodpile knocks them to the
// grass, where they burst; the heavy crate of the shed yard set down on the pond's old
// footbridge breaks it.
TEST(SetPieces, ThrownLoadsBreakTheCrackedCratesAndAHeavyOneTheFootbridge) {
    Level level;
    level.store().setInt("WakeUpScene", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    PlayerViewRay& ray = *level.player()->getComponent<PlayerViewRay>();
    auto carry = [&](const std::string& path) {
        Vec3 c = level.pos(path);
        level.lookAt(c + Vec3{0, 0.75f, -1.2f}, c);
        level.press("E");
        level.frames(2);
        ASSERT_TRUE(ray.Grabed) << path;
    };
    ASSERT_NO_FATAL_FAILURE(carry("Breakables/Crate"));
    Vec3 pile = level.pos("Breakables/Cracked0");
    level.lookAt(pile + Vec3{-2.6f, 0, 0.3f} + Vec3{0, -0.46f, 0}, pile + Vec3{0.3f, 0, 0});
    ray.Throw();
    level.seconds(2.5);
    EXPECT_TRUE(level.world().find("Cracked0") == nullptr || level.world().find("Cracked1") == nullptr)
        << "knocked to the grass, they burst";

    ASSERT_NO_FATAL_FAILURE(carry("HeavyLoad/TriggerBreak"));
    Vec3 spot = level.pos("Pond/Footbridge/BreakSpot");
    level.standAt({spot + Vec3{0, 0.4f, 0}, 90});
    ray.Put();
    level.seconds(0.5);
    EXPECT_TRUE(level.shown("Pond/Footbridge/Dust"));
    EXPECT_FALSE(level.at("Pond/Footbridge/Plank3")->getComponent<Rigidbody>()->isKinematic) << "the planks fall";
    level.seconds(7);
    EXPECT_EQ(level.at("Pond/Footbridge/Plank3"), nullptr) << "and go";
}

// The hall closet is nailed shut: the crowbar taken from the kitchen drawer in the same
// visit pries the boards off, behind them is the closet's own door and a hiding place;
// the boards stay off after a reload.
TEST(SetPieces, TheCrowbarFromTheDrawerPriesTheBoardsOffTheHallCloset) {
    const Spot beforeCloset{{-0.3f, 1, 17.9f}, -90};
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    ASSERT_NO_FATAL_FAILURE(level.use(beforeCloset, 1.2));
    EXPECT_TRUE(level.shown("StoryUI/Remark_boards")) << "something to pry them off";
    EXPECT_TRUE(level.shown("HallCloset/CloseBoardsItem"));
    EXPECT_FALSE(level.shown("HallCloset/HideDoor"));

    const Spot beforeDrawer{{6.5f, 1, 16.7f}, 90, 35};
    ASSERT_NO_FATAL_FAILURE(level.use(beforeDrawer, 0.6)); // opens it
    ASSERT_NO_FATAL_FAILURE(level.use(beforeDrawer));      // takes the crowbar
    ASSERT_EQ(level.inventory().CrowBar, 1);

    ASSERT_NO_FATAL_FAILURE(level.use(beforeCloset, 1.2));
    EXPECT_FALSE(level.shown("HallCloset/CloseBoardsItem")) << "pried off";
    EXPECT_TRUE(level.shown("HallCloset/HideDoor")) << "the closet's door behind them";
    EXPECT_EQ(level.store().getInt("CloseBoardsItem"), 1);
    ASSERT_NO_FATAL_FAILURE(level.use(beforeCloset, 1.2));
    EXPECT_TRUE(level.at("HallCloset/HideDoor")->getComponent<Animator>()->isInState("Open")) << "it opens";

    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    EXPECT_FALSE(level.shown("HallCloset/CloseBoardsItem"));
    EXPECT_TRUE(level.shown("HallCloset/HideDoor"));
}

// With the garage key, the stone is on the kitchen floor under the broken window: picked
// up, the glass cuts the hand (no more carrying), the line says so and Vorgo is let in at
// the back door. The bandage in the hall closet asks for the scissors; with them the hand
// heals. Each step is kept by the stored progress.
TEST(SetPieces, TheStoneThroughTheWindowHurtsTheHandAndTheBandageCutWithTheScissorsHealsIt) {
    const Spot beforeStone{{5.15f, 1, 15.5f}, 180, 50};
    const Spot beforeBandage{{-0.5f, 1, 17.8f}, -90, 20};
    Level level;
    level.store().setInt("GarageKey", 1);
    level.store().setInt("CloseBoardsItem", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    GameObject* vorgo = level.at("AIThirdPersonController");
    ASSERT_FALSE(vorgo->activeSelf()) << "kept out with the key held";
    ASSERT_TRUE(level.shown("WindowStone/Crash"));
    EXPECT_FALSE(level.shown("WindowStone/After"));
    level.use(beforeStone, 0.3);
    EXPECT_FALSE(level.player()->activeSelf()) << "the look at the glass";
    EXPECT_EQ(level.store().getInt("WindowStone"), 1);
    level.seconds(2.6);
    ASSERT_TRUE(level.player()->activeSelf());
    EXPECT_EQ(level.inventory().DamagedHand, 1);
    EXPECT_EQ(level.store().getInt("DamagedHand"), 1) << "stored at once";
    EXPECT_TRUE(level.shown("StoryUI/Remark_hurt"));
    EXPECT_TRUE(vorgo->activeSelf()) << "let in";
    EXPECT_LT(flatDistance(vorgo->transform().position(), level.pos("VorgoSpawns/Door")), 3.5f) << "in by the back door";
    EXPECT_EQ(level.condition().VorgoReleased1, 1);
    level.leaveVorgoOut();

    ASSERT_NO_FATAL_FAILURE(level.use(beforeBandage));
    EXPECT_TRUE(level.shown("StoryUI/Remark_bandage_no_scissors")) << "nothing to cut it with";
    EXPECT_EQ(level.inventory().DamagedHand, 1);

    level.store().setInt("GardenScissors", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    EXPECT_FALSE(level.shown("WindowStone/Crash")) << "it happened once";
    EXPECT_TRUE(level.shown("WindowStone/After"));
    ASSERT_NO_FATAL_FAILURE(level.use(beforeBandage));
    EXPECT_TRUE(level.shown("StoryUI/Remark_bandage_cut"));
    EXPECT_EQ(level.inventory().DamagedHand, 0);
    EXPECT_EQ(level.store().getInt("DamagedHand"), 0);
    EXPECT_EQ(level.store().getInt("BandageCutted"), 1);
    EXPECT_EQ(level.at("WindowStone/After/Bandage/Bandage (1)"), nullptr);
    EXPECT_TRUE(level.shown("WindowStone/After/Bandage/Bandage (2)"));

    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    EXPECT_FALSE(level.shown("WindowStone/After/Bandage/Bandage (1)"));
    EXPECT_TRUE(level.shown("WindowStone/After/Bandage/Bandage (2)"));
}

// A hurt hand carries nothing: the crate in the shed yard is refused with the hint, in
// every level's rig; healed, it is picked up.
TEST(SetPieces, WithAHurtHandGrabbingIsRefusedWithTheHint) {
    for (int hurt : {1, 0}) {
        SCOPED_TRACE(hurt ? "hurt" : "healed");
        Level level;
        level.store().setInt("DamagedHand", hurt);
        level.store().setInt("WakeUpScene", 1);
        ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
        level.leaveVorgoOut();
        Vec3 c = level.pos("Yard/Crate0");
        level.lookAt(c + Vec3{0, 0.75f, -1.2f}, c);
        level.press("E");
        level.frames(2);
        EXPECT_EQ(level.player()->getComponent<PlayerViewRay>()->Grabed, hurt == 0);
        EXPECT_EQ(level.shown("LevelUI/Hints/HandHurts"), hurt == 1);
    }
}


// Vorgo's own steps: on grass out on the grounds, on the house's wooden floors, one every
// half second as he walks, and every 0.35 s once he chases.
TEST(SetPieces, VorgoStepsByTheFloorUnderHimAndFasterInAChase) {
    struct Case {
        const char* scene;
        Vec3 from;      // on the floor kind, with room ahead
        const char* waypoint;
        const char* step;
        bool chase;
    };
    for (const Case& c : {Case{kArea, {-22, 0.05f, -4}, "Waypoints/W0", "VorgoStepGrass", true},
                          Case{kHouse, {-0.6f, 0.05f, 22.5f}, "Waypoints/W0", "VorgoStepWood", false}}) {
        SCOPED_TRACE(c.scene);
        Level level;
        ASSERT_NO_FATAL_FAILURE(level.vorgoWalking(c.scene, c.from, c.waypoint));
        GameObject* vorgo = level.at("AIThirdPersonController");
        AICharacterControl& brain = *vorgo->getComponent<AICharacterControl>();
        // The steps of that kind that appear over `s` seconds.
        auto steps = [&](double s) {
            std::vector<ObjectRef> seen;
            for (int i = 0; i < static_cast<int>(s * 60); ++i) {
                level.frames(1);
                for (GameObject* o : level.world().roots())
                    if (o->name() == c.step && std::find(seen.begin(), seen.end(), ObjectRef(o)) == seen.end())
                        seen.push_back(o);
            }
            return static_cast<int>(seen.size());
        };
        level.frames(2);
        EXPECT_FLOAT_EQ(vorgo->getComponent<ThirdPersonCharacter>()->StepRate, 0.5f);
        const int walking = steps(1.6);
        EXPECT_GE(walking, 3) << "a step every half second as he goes";
        EXPECT_LE(walking, 4);
        if (!c.chase) continue;
        // Seen from afar: he runs, and steps faster.
        level.player()->transform().setPosition(c.from + Vec3{12, 1, 0});
        level.player()->setActive(true);
        brain.Alarm = true;
        level.frames(2);
        ASSERT_TRUE(brain.Stop) << "chasing";
        EXPECT_FLOAT_EQ(vorgo->getComponent<ThirdPersonCharacter>()->StepRate, 0.35f);
        EXPECT_GE(steps(1.2), 3) << "every 0.35 s";
    }
}

// As he walks, Vorgo lifts each foot in turn; the trigger under it drops wood chips where
// it comes down on the house's boards and a puff of grass and dust on the grounds' grass,
// each gone a second later.
TEST(SetPieces, VorgosFeetLeaveChipsOnWoodAndAPuffOnGrassThatGoASecondLater) {
    struct Case {
        const char* scene;
        Vec3 from;
        const char* effect;
        const char* other;
    };
    for (const Case& c : {Case{kArea, {-22, 0.05f, -4}, "StepPuff", "StepChips"},
                          Case{kHouse, {-0.6f, 0.05f, 22.5f}, "StepChips", "StepPuff"}}) {
        SCOPED_TRACE(c.scene);
        Level level;
        ASSERT_NO_FATAL_FAILURE(level.vorgoWalking(c.scene, c.from, "Waypoints/W0"));
        level.seconds(0.5);
        // Each effect seen over `s` seconds, and when it came and went.
        struct Seen {
            ObjectRef object;
            int from, to;
        };
        std::vector<Seen> seen;
        int others = 0;
        int frame = 0;
        auto watch = [&](double s) {
            for (int i = 0; i < static_cast<int>(s * 60); ++i) {
                level.frames(1);
                ++frame;
                for (GameObject* o : level.world().roots()) {
                    others += o->name() == c.other;
                    if (o->name() != c.effect) continue;
                    auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& e) { return e.object.get() == o; });
                    if (it == seen.end()) seen.push_back({ObjectRef(o), frame, frame});
                    else it->to = frame;
                }
            }
        };
        watch(3.0);
        EXPECT_EQ(others, 0) << "only the floor's own effect";
        // A foot comes down every 0.3 s; one that slides over the seam between two boards
        // or turfs while down touches the next one too.
        EXPECT_GE(seen.size(), 8u) << "a step of each foot every 0.6 s";
        EXPECT_LE(seen.size(), 20u);
        auto whole = std::find_if(seen.begin(), seen.end(), [](const Seen& e) { return e.from > 1 && e.to < 150; });
        ASSERT_NE(whole, seen.end());
        EXPECT_FALSE(whole->object) << "removed";
        EXPECT_NEAR((whole->to - whole->from + 1) / 60.0, 1.0, 0.05) << "there for a second";
    }
}

// Caught in any story level: the view turns to Vorgo, the hands come up, the screen goes
// dark, and the level loads again.
TEST(SetPieces, TheCaptureRaisesTheHandsAndDarkensTheScreenInEveryStoryLevel) {
    // In the cellar he hunts once the player has broken out of the cell.
    struct Case {
        const char* scene;
        const char* vorgo;
    };
    for (const Case& c : {Case{kArea, "AIThirdPersonController"}, Case{kHouse, "AIThirdPersonController"},
                          Case{kUpper, "AIThirdPersonController"}, Case{"Dungeon", "Aftermath/AIThirdPersonController"},
                          Case{"Escape", "AIThirdPersonController"}}) {
        const char* scene = c.scene;
        SCOPED_TRACE(scene);
        Level level;
        level.store().setInt("WakeUpScene", 1);
        level.store().setInt("DungeonSave", 2);
        ASSERT_NO_FATAL_FAILURE(level.enter(scene));
        GameObject* vorgo = level.at(c.vorgo);
        ASSERT_NE(vorgo, nullptr);
        vorgo->setActive(true);
        Vec3 p = level.playerAt();
        vorgo->transform().setPosition(p + level.player()->transform().forward() * 0.6f + Vec3{0, -0.95f, 0});
        level.frames(3);
        Animator* capture = level.at("FPSController/FirstPersonCharacter/Capture")->getComponent<Animator>();
        ASSERT_TRUE(capture->isInState("Caught")) << "caught";
        EXPECT_FALSE(level.shown("FPSController/FirstPersonCharacter/PlayerView")) << "nothing answers him now";
        level.seconds(0.6);
        EXPECT_TRUE(level.shown("FPSController/FirstPersonCharacter/Capture/Hands"));
        Vec3 hand = level.at("FPSController/FirstPersonCharacter/Capture/Hands/HandL")->transform().localPosition();
        EXPECT_GT(hand.y, -0.25f) << "up before the eyes";
        level.seconds(2.1);
        EXPECT_GT(level.at("FPSController/FirstPersonCharacter/Capture/Dark")->getComponent<Image>()->color.a, 0.9f) << "dark";
        level.seconds(0.6);
        if (level.ads->showing) level.ads->finish(); // the advert on the way
        level.seconds(0.3);
        EXPECT_TRUE(level.at("FPSController/FirstPersonCharacter/Capture")->getComponent<Animator>()->isInState("Idle"))
            << "the level loaded again";
    }
}

} // namespace
} // namespace vorgo::testing
