// The second half of the story on the game's own content, played headless: the cellar
// prison and its sequence, the mine's set pieces, the car's escape from the garage, and
// the road out to the ending.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/CarInGarage.h"
#include "game/flow/LevelPortal.h"
#include "game/items/ActivationByBullet.h"
#include "game/player/FlashLight.h"
#include "game/player/InteractionObj.h"
#include "game/props/Doors.h"
#include "tests/game/story_level.h"

namespace vorgo::testing {
namespace {

constexpr const char* kDungeon = "Dungeon";
constexpr const char* kMine = "Mine";
constexpr const char* kEscape = "Escape";

// ---- the Dungeon ----

struct Cellar : StoryLevel {
    // A failed ASSERT returns from this method alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Requiring the button to be shown keeps a test from
    // clicking what a player could not see.
    void click(const std::string& button) {
        ASSERT_TRUE(shown(button)) << button;
        at(button)->getComponent<Button>()->click();
        frames(1);
    }
    // From the corridor into the guard room, the answers, and into the cell.
    void meetVorgo(const char* first, const char* second) {
        // Heading 180 looks along negative z. The wait has to outlast the lead-in to the talk,
        // because the first page must be up when it ends.
        standAt({{0, 1, 0.6f}, 180});
        seconds(4.3);
        ASSERT_TRUE(shown("DialogueUI/Page0")) << "Vorgo talks";
        EXPECT_FALSE(player()->activeSelf()) << "the double plays the meeting";
        ASSERT_NO_FATAL_FAILURE(click(std::string("DialogueUI/Page0/") + first));
        EXPECT_TRUE(shown("DialogueUI/Page1"));
        ASSERT_NO_FATAL_FAILURE(click(std::string("DialogueUI/Page1/") + second));
        EXPECT_FALSE(shown("DialogueUI"));
        // Lets the rest of the sequence play out, so that callers find the player handed back in
        // the cell.
        seconds(8.5);
    }
    GameObject* rig() { return at("FPSController"); }
    // The cell is a 4 by 4 m square, x and z both between -6 and -2; height is not looked at. The
    // tests below use the same edge: x under -6 is beyond the back wall.
    bool inCell() {
        Vec3 p = rig()->transform().position();
        return p.x > -6 && p.x < -2 && p.z > -6 && p.z < -2;
    }
};

TEST(LateLevels, TheMeetingInTheCellarEndsInTheCellWhateverTheAnswerAndTheAnswersAreKept) {
    struct Case {
        const char* first;
        const char* second;
        int interesting, attack;
    };
    // The two cases change both answers together. The stored numbers differ, 1 and -2 against -1
    // and 1, while every other expectation is the same for both.
    for (const Case& c : {Case{"Yes", "Attack", 1, -2}, Case{"No", "GiveUp", -1, 1}}) {
        SCOPED_TRACE(c.second);
        Cellar level;
        ASSERT_NO_FATAL_FAILURE(level.enter(kDungeon));
        EXPECT_FALSE(level.shown("Aftermath")) << "no Vorgo of his own before the meeting";
        ASSERT_NO_FATAL_FAILURE(level.meetVorgo(c.first, c.second));
        EXPECT_EQ(level.store().getInt("DungeonAnswInteresting"), c.interesting);
        EXPECT_EQ(level.store().getInt("AttackVorgoDungeon"), c.attack);
        // Mark 1 is the state in which a later load puts the player straight into the cell.
        EXPECT_EQ(level.store().getInt("DungeonSave"), 1);
        EXPECT_TRUE(level.rig()->activeSelf());
        EXPECT_TRUE(level.inCell());
        EXPECT_TRUE(level.shown("PlayerUI/Controls"));
        EXPECT_TRUE(level.at("Stairs/CellarDoor")->getComponent<LevelPortal>()->Locked) << "he locked the way up";
        EXPECT_FALSE(level.shown("SequenceStart"));
    }
}

// The toolbox in the cell breaks the back wall open; the store room beyond holds the
// canister, Vorgo hunts from then on, and the coal chute leads up to the grounds.
TEST(LateLevels, TheToolboxBreaksTheCellWallAndTheCoalChuteLeadsOutWithTheCanister) {
    Cellar level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kDungeon));
    ASSERT_NO_FATAL_FAILURE(level.meetVorgo("Yes", "GiveUp"));
    // Stands at the first point and aims 0.3 above the toolbox's origin.
    level.lookAt({-4.5f, 1, -3.2f}, level.pos("Imprisoned/WallBreak3") + Vec3{0, 0.3f, 0});
    ASSERT_TRUE(level.buttonShown()) << "the ray rests on the toolbox";
    level.press("E");
    level.seconds(5.5);
    EXPECT_EQ(level.store().getInt("DungeonSave"), 2);
    EXPECT_FALSE(level.shown("Imprisoned/Wall"));
    EXPECT_TRUE(level.shown("Aftermath/WallBroke"));
    EXPECT_TRUE(level.rig()->activeSelf());
    // Between -6 and -5 the rig is in the last metre before the wall, so the one-second walk below
    // carries it through, provided the cutscene hands it back facing the hole.
    EXPECT_LT(level.playerAt().x, -5.0f) << "at the hole";
    GameObject* vorgo = level.world().findWithTag("Enemy");
    ASSERT_NE(vorgo, nullptr) << "he hunts the cellar now";
    EXPECT_GT(flatDistance(vorgo->transform().position(), level.playerAt()), 8.0f) << "not on top of the player";

    // Switched off so that the hunt cannot end the level during the rest of the walk.
    vorgo->setActive(false);
    level.walkForward(1.0);
    EXPECT_LT(level.playerAt().x, -6.0f) << "through the hole into the store room";
    ASSERT_NO_FATAL_FAILURE(level.takeWithE({{-8.2f, 1, -7.3f}, 180, 45}));
    level.frames(1);
    EXPECT_EQ(level.inventory().Canister, 1);

    level.standAt({{-12.6f, 1, -4.5f}, -90});
    ASSERT_TRUE(level.buttonShown()) << "the coal chute";
    level.goThroughDoor();
    // From here on at() and pos() look in the grounds, so the spawn point compared below is that
    // scene's. The vorgo pointer belongs to the cellar and must not be used any more.
    ASSERT_EQ(level.scene(), kArea);
    // The inventory showed the canister in the cellar; this shows that it was also stored on the
    // way out.
    EXPECT_EQ(level.store().getInt("Canister"), 1);
    EXPECT_LT(flatDistance(level.playerAt(), level.pos("SpawnPoints/SpawnPoint1")), 0.3f) << "by the house";
}

// Each block builds its own level and writes the mark before enter(), since the scene is set up
// from the mark as it loads. Mark 1 leads to the cell, mark 2 to spawn point 0 with the wall
// already broken.
TEST(LateLevels, TheDungeonMarkPutsThePlayerInTheCellOrLeavesTheCellarBrokenOpen) {
    {
        Cellar level;
        level.store().setInt("DungeonSave", 1);
        ASSERT_NO_FATAL_FAILURE(level.enter(kDungeon));
        level.seconds(1);
        EXPECT_TRUE(level.inCell()) << "locked in, where the sequence left him";
        EXPECT_TRUE(level.shown("Imprisoned/Wall"));
        EXPECT_TRUE(level.shown("Imprisoned/WallBreak3"));
        EXPECT_FALSE(level.shown("SequenceStart"));
        EXPECT_TRUE(level.shown("Aftermath")) << "Vorgo walks the cellar outside the cell";
    }
    {
        Cellar level;
        level.store().setInt("DungeonSave", 2);
        ASSERT_NO_FATAL_FAILURE(level.enter(kDungeon));
        level.seconds(1);
        EXPECT_LT(flatDistance(level.playerAt(), level.pos("SpawnPoints/SpawnPoint0")), 0.3f);
        EXPECT_FALSE(level.shown("Imprisoned"));
        EXPECT_TRUE(level.shown("Aftermath/WallBroke"));
        EXPECT_FALSE(level.shown("SequenceStart"));
        EXPECT_FALSE(level.at("Stairs/CellarDoor")->getComponent<LevelPortal>()->Locked) << "the way up is open again";
        // The same spot and heading that start the meeting in meetVorgo(), with 4.5 s against its
        // 4.3 s, so a repeated meeting would have shown its dialogue by now.
        level.standAt({{0, 1, 0.6f}, 180});
        level.seconds(4.5);
        EXPECT_FALSE(level.shown("DialogueUI")) << "the meeting does not come again";
    }
}

// ---- spawn points and Vorgo's rounds ----

TEST(LateLevels, ThePlayerStandsOnTheFloorAtEverySpawnPoint) {
    struct Case {
        const char* scene;
        int index;
    };
    // An index is a spawn point's number within its own scene. A scene that gains a spawn point
    // needs a row here to be covered.
    for (const Case& c : {Case{kDungeon, 0}, Case{kDungeon, 1}, Case{kMine, 0}, Case{kEscape, 0}, Case{kEscape, 1},
                          Case{kArea, 2}}) {
        {
            const char* scene = c.scene;
            const int index = c.index;
            SCOPED_TRACE(std::string(scene) + " spawn " + std::to_string(index));
            StoryLevel level;
            // PortalIndex selects the spawn point while the scene loads, so it has to be stored
            // before enter().
            level.store().setInt("PortalIndex", index);
            // Out of a portal the shed's wake-up is long over; the first visit starts in it.
            level.store().setInt("WakeUpScene", 1);
            ASSERT_NO_FATAL_FAILURE(level.enter(scene));
            // The spawn point is looked up after loading, when the scene that holds it exists.
            level.expectStandingAt(level.pos("SpawnPoints/SpawnPoint" + std::to_string(index)));
        }
    }
}

TEST(LateLevels, VorgosRoundsInTheCellarAndOnTheRoadCanBeWalked) {
    for (const char* scene : {kDungeon, kEscape}) {
        SCOPED_TRACE(scene);
        StoryLevel level;
        // With mark 2 the cellar starts after the meeting, with Vorgo already walking it. On a
        // first visit he would not be there to find.
        level.store().setInt("DungeonSave", 2);
        ASSERT_NO_FATAL_FAILURE(level.enter(scene));
        GameObject* vorgo = level.world().findWithTag("Enemy");
        ASSERT_NE(vorgo, nullptr);
        const NavQuery& nav = level.rt->nav().query();
        ASSERT_TRUE(nav.valid());
        const AICharacterControl& brain = *vorgo->getComponent<AICharacterControl>();
        // Without a minimum an empty list would skip the loop and pass. Being fatal, the check
        // also stops before a list too short for a round is walked.
        ASSERT_GE(brain.Waypoints.size(), 5u);
        for (size_t i = 0; i < brain.Waypoints.size(); ++i) {
            SCOPED_TRACE(i);
            Vec3 here = brain.Waypoints[i]->transform().position();
            // The modulo closes the round: with five waypoints, the one after index 4 is index 0,
            // so the way back to the start is checked too.
            Vec3 next = brain.Waypoints[(i + 1) % brain.Waypoints.size()]->transform().position();
            // The search reaches 1.5 in height but 0.5 sideways, so a waypoint may float above the
            // floor yet not stand far off the mesh.
            EXPECT_TRUE(nav.nearestPoint(here, {0.5f, 1.5f, 0.5f})) << "on the mesh";
            // What is tested is that a path exists; its length is not judged.
            EXPECT_TRUE(nav.pathLength(here, next)) << "the next waypoint can be reached";
        }
    }
}

// ---- the Mine ----

TEST(LateLevels, TheFlashlightComesOnJustInsideTheMine) {
    StoryLevel level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kMine));
    const FlashLight& torch = *level.at("FlashLight")->getComponent<FlashLight>();
    // Checked before the first step, so that the light found on below is due to the walk.
    EXPECT_FALSE(torch.FlashOn);
    level.walkForward(1.2);
    EXPECT_TRUE(torch.FlashOn);
    EXPECT_TRUE(level.shown("FlashLight/Beam"));
}

// The foreman's locker takes two goes, each a short cutscene with the flashlight put away
// meanwhile: the first tug leaves the door a crack open and shows the opened locker, whose
// interaction is armed a second later, so the second press wrenches the door wide.
TEST(LateLevels, TheForemansLockerGivesACrackAtTheFirstTugAndOpensAtTheSecond) {
    StoryLevel level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kMine));
    level.walkForward(1.2);   // past the marker: the flashlight on
    ASSERT_TRUE(level.shown("FlashLight"));
    // Kept in a variable because it is needed twice: the cutscene puts the rig down where the
    // double stopped, and the second press has to start from the same place and view as the first.
    const Spot before{{-7.3f, 1, 22.0f}, -90, 12};
    level.standAt(before);
    ASSERT_TRUE(level.buttonShown()) << "the locker offers the button";
    level.press("E");
    level.frames(2);
    EXPECT_FALSE(level.player()->activeSelf()) << "the double tugs at the door";
    EXPECT_FALSE(level.shown("FlashLight")) << "put away while the double acts";
    ASSERT_TRUE(level.shown("ForemanLocker/Ajar"));
    auto* ajar = level.at("ForemanLocker/Ajar")->getComponent<InteractionObj>();
    // Read two frames after the press. Together with the check 1.1 s later it brackets the moment
    // of arming.
    EXPECT_FALSE(ajar->Activate);
    level.seconds(1.1);
    EXPECT_TRUE(ajar->Activate) << "armed a second after the first press";
    // This makes about 2.3 s since the press, enough for the first cutscene to end and hand the
    // rig back.
    level.seconds(1.2);
    EXPECT_TRUE(level.player()->activeSelf()) << "back where the double stood";
    EXPECT_TRUE(level.shown("FlashLight"));
    EXPECT_FALSE(level.shown("ForemanLocker/Shut/Model"));
    const float crack = level.at("ForemanLocker/Ajar/Model/Door")->transform().localRotation().eulerAngles().y;
    EXPECT_NEAR(crack, 11, 1) << "a crack open";

    level.standAt(before);
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    level.frames(2);
    // Do1 is the branch of an armed interaction, so this fails if the second press merely repeats
    // the first tug.
    EXPECT_TRUE(level.at("ForemanLocker/Ajar")->getComponent<Animator>()->isInState("Do1")) << "the armed one plays Do1";
    EXPECT_FALSE(level.shown("FlashLight"));
    level.seconds(2.2);
    EXPECT_TRUE(level.player()->activeSelf());
    EXPECT_TRUE(level.shown("FlashLight"));
    EXPECT_GT(level.at("ForemanLocker/Ajar/Model/Door")->transform().localRotation().eulerAngles().y, 90) << "wide open";
    EXPECT_TRUE(level.shown("ForemanLocker/Ajar/Model/Things/Helmet"));
}

// The old cart, pushed once as the level starts, rolls down into the cavern on its rails
// and stays on them, its lantern hanging on it all the way.
TEST(LateLevels, TheMinesCartRollsIntoTheCavernOnItsRailsWithItsLantern) {
    StoryLevel level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kMine));
    // Taken before any time passes, so the distance rolled is measured from where the level places
    // the cart.
    const Vec3 start = level.pos("Rails/Cart");
    const auto& floor = *level.at("Floors/CavernFloor")->getComponent<TerrainCollider>();
    float widest = 0;
    // 32 steps of a quarter second make 8 s. Checking at each step catches a cart that sinks or
    // leaves the rails and comes back, which a look at the end would miss.
    for (int i = 0; i < 8 * 4; ++i) {
        level.seconds(0.25);
        Vec3 cart = level.pos("Rails/Cart");
        // The rails run along x = 0, so the largest absolute x is the furthest the cart strayed to
        // either side.
        widest = std::max(widest, std::abs(cart.x));
        // Outside the cavern's terrain there is no height to compare with, so the check starts
        // once the cart is over it.
        if (auto ground = floor.heightAt(cart.x, cart.z)) {
            EXPECT_GT(cart.y, *ground - 0.05f) << "not under the cavern's floor";
        }
        EXPECT_LT(distance(level.pos("Rails/CartLamp"), level.pos("Rails/Cart/Hook")), 0.05f) << "the lantern on its hook";
    }
    EXPECT_GT(level.pos("Rails/Cart").z, 20.5f) << "down into the cavern";
    // The place reached alone would also pass for a cart that had started there, so it must have
    // rolled more than 3 m as well.
    EXPECT_GT(level.pos("Rails/Cart").z, start.z + 3);
    EXPECT_LT(widest, 0.3f) << "on its rails";
}

TEST(LateLevels, TheCranesMagnetLiftsTheIronGateOutOfTheAlcovesDoorway) {
    StoryLevel level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kMine));
    // The gate's height at rest is read from the scene, so the first rise is measured against it
    // and not against a fixed number.
    const float resting = level.pos("AlcoveGate/IronGate").y;
    level.standAt({{5.65f, 1, 30.0f}, 180});
    ASSERT_TRUE(level.buttonShown()) << "the crane's lever";
    level.press("E");
    level.seconds(3.5);
    EXPECT_GT(level.pos("AlcoveGate/IronGate").y, resting + 0.05f) << "pulled up against the lowered magnet";
    level.press("E");
    level.seconds(3.5);
    // The gate's position is its centre, 1.1 above its bottom edge. A gap of more than 2 m
    // therefore needs the centre above 3.1.
    EXPECT_GT(level.pos("AlcoveGate/IronGate").y - 1.1f, 2.0f) << "its bottom edge high enough to walk under";
    // The third and fourth presses go through the cycle once more. Each wait of 3.5 s lets a
    // movement finish before the lever is pulled again.
    level.press("E");
    level.seconds(3.5);
    level.press("E");
    level.seconds(3.5);
    EXPECT_GT(level.pos("AlcoveGate/IronGate").y - 1.1f, 2.0f) << "the lever works again and again";
}

TEST(LateLevels, ThreeRocksThrownHardBringTheCrackedWallDown) {
    StoryLevel level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kMine));
    // One standing place serves for both pile and wall, so between taking and throwing just the
    // view turns.
    const Vec3 stand{2.6f, 1, 32.8f};
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        level.lookAt(stand, level.pos("CavernProps/RockPile") + Vec3{0, 0.2f, 0});
        level.press("E");
        level.lookAt(stand, level.pos("CrackedWall") + Vec3{0, 1.25f, 0});
        level.press("LeftAlt");
        level.seconds(1);
        // The index has to equal the number of rocks thrown so far, 1, 2 and then 3, so each rock
        // counts exactly once.
        EXPECT_EQ(level.at("CrackedWall")->getComponent<ActivationByBullet>()->SwapIndex, hit);
    }
    EXPECT_TRUE(level.shown("CrackedWall/Wall3")) << "broken through";
    EXPECT_TRUE(level.at("CrackedWall/Rumble")->getComponent<Animator>()->isInState("Fall"));
}

TEST(LateLevels, OnlyTheMysteryKeyOpensTheDoorToTheBonusPortal) {
    const Spot beforeDoor{{0, 1, 56.8f}, 0};
    // Both outcomes are worked out from the key. With 0 the door is locked, stays shut and shows
    // the hint; with 1 all three are the other way round.
    for (int key : {0, 1}) {
        SCOPED_TRACE(key);
        StoryLevel level;
        // Stored before the level loads, because the door's lock is already checked right after
        // enter().
        level.store().setInt("MysteryKey", key);
        ASSERT_NO_FATAL_FAILURE(level.enter(kMine));
        const Doors& door = *level.at("KeyDoor")->getComponent<Doors>();
        EXPECT_EQ(door.Locked, key == 0);
        level.standAt(beforeDoor);
        ASSERT_TRUE(level.buttonShown());
        level.press("E");
        level.seconds(0.5);
        EXPECT_EQ(door.Open, key == 1);
        EXPECT_EQ(level.shown("LevelUI/Hints/Locked"), key == 0);
    }
}

// A detour that leaves the story where it is: the cannon arena is reached and unlocked,
// and the level index still names the Mine.
TEST(LateLevels, TheBonusPortalOfTheMineOpensTheCannonArenaAndUnlocksIt) {
    StoryLevel level;
    // Set to the Mine's number beforehand, so that finding 5 again in the arena proves the portal
    // left it alone.
    level.store().setInt("levelmanager", 5);
    ASSERT_NO_FATAL_FAILURE(level.enter(kMine));
    level.standAt({{0, 1, 60.4f}, 0});
    ASSERT_TRUE(level.buttonShown());
    level.goThroughDoor();
    ASSERT_EQ(level.scene(), "BonusLevel");
    EXPECT_EQ(level.store().getInt("levelmanager"), 5);
    EXPECT_EQ(level.store().getInt("PortalIndex"), 0) << "back at the mouth, this side of the cracked wall";
    EXPECT_EQ(level.store().getInt("BonusLevelSave"), 1);
}

// Where the player can fall (the mine's shaft, the cellar's caved-in vault, the stream
// under the road's bridge), the teleporter below puts him back at the checkpoint he last
// crossed, on his feet.
TEST(LateLevels, AFallPutsThePlayerBackAtTheLastCheckpoint) {
    // A row needs a start from which half a second of walking crosses the checkpoint, and a point
    // with nothing to stand on beneath it.
    struct Case {
        const char* scene;
        Spot before;        // walking through the checkpoint from here
        const char* checkpoint;
        Vec3 over;          // over the drop
    };
    for (const Case& c : {Case{kMine, {{0, 1, 49.0f}, 0}, "Checkpoints/BeforeShaft", {2.5f, 1, 53.0f}},
                          Case{kDungeon, {{-3.0f, 1, -12.0f}, -90}, "Checkpoints/VaultEast", {-7.0f, 1, -15.0f}},
                          Case{kEscape, {{0, 1, 56.5f}, 0}, "Checkpoints/BeforeStream", {5.0f, 1, 64.0f}}}) {
        SCOPED_TRACE(c.scene);
        StoryLevel level;
        ASSERT_NO_FATAL_FAILURE(level.enter(c.scene));
        // The condition lets one loop serve scenes with and without him. Where he is present, he
        // must not reach the player during the fall.
        if (level.at("AIThirdPersonController")) level.leaveVorgoOut();
        level.standAt(c.before);
        level.walkForward(0.5);   // over the checkpoint
        // The rig is set in mid-air, past the checkpoint, and 2.5 s cover both the fall and the
        // return.
        level.standAt({c.over, 90});
        level.seconds(2.5);
        // The flat distance ignores height, so standing at the right depth is checked by itself on
        // the next line: the rig's position is about 1 m above the ground under it.
        EXPECT_LT(flatDistance(level.playerAt(), level.pos(c.checkpoint)), 0.3f);
        EXPECT_NEAR(level.playerAt().y, level.pos(c.checkpoint).y + 1.0f, 0.2f);
    }
}

// ---- the car's escape ----

struct Garage : StoryLevel {
    // Everything is stored in the constructor, before a test calls enter(), so the grounds load
    // with these values. The canister is the part that varies between tests.
    explicit Garage(int canister) {
        store().setInt("GarageKey", 1);
        store().setInt("WakeUpScene", 1);
        store().setInt("Canister", canister);
    }
    const Spot beforeGate{{10.6f, 1, 4.0f}, 90};
    const Spot byTheCar{{16.3f, 1, 2.1f}, 0};
    CarInGarage& car() { return *at("GarageCar/Car")->getComponent<CarInGarage>(); }
    void openGate() {
        standAt(beforeGate);
        press("E");
        // Waits for the gate to finish opening; the escape test then checks its OpenMarker before
        // going to the car.
        seconds(1.6);
    }
};

TEST(LateLevels, WithoutTheCanisterTheCarSaysSoAndWithItTheTankFillsButTheShutGateHoldsItBack) {
    {
        Garage level(0);
        ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
        level.leaveVorgoOut();
        level.standAt(level.byTheCar);
        ASSERT_TRUE(level.buttonShown());
        level.press("E");
        EXPECT_TRUE(level.shown("StoryUI/Remark_car")) << "no fuel";
        EXPECT_FALSE(level.car().TankFilled);
        level.seconds(5.2);
        EXPECT_FALSE(level.shown("StoryUI/Remark_car"));
    }
    Garage level(1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    level.standAt(level.byTheCar);
    level.press("E");
    EXPECT_TRUE(level.car().TankFilled);
    // The first press fills the tank and the second tries to drive off. The pause between them
    // lets the filling finish.
    level.seconds(2.2);
    level.press("E");
    EXPECT_TRUE(level.shown("StoryUI/Remark_gate_shut")) << "the gate is shut";
    EXPECT_TRUE(level.player()->activeSelf());
    EXPECT_EQ(level.store().getInt("CarEscaped"), 0);
}

// Out through the open gate, down the road, into the gate at its end; the player comes to
// by the wreck and the portal to the Escape; a later load keeps the garage empty.
TEST(LateLevels, TheCarEscapesThroughTheOpenGateAndTheAfterCrashCutsceneHandsThePlayerBackByTheWreck) {
    Garage level(1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    // The gate has to be open before the second press at the car, or the drive is refused as in
    // the test above.
    level.openGate();
    ASSERT_TRUE(level.shown("GarageDoors/GarageGate/OpenMarker"));
    level.standAt(level.byTheCar);
    level.press("E");
    level.seconds(2.2);
    // Cleared after the filling, so that the lines counted below all come from the drive.
    level.world().log().clear();
    level.press("E");
    EXPECT_EQ(level.store().getInt("CarEscaped"), 1);
    level.seconds(4);
    // More than 200 lines in 4 s is over 50 a second, which a message written once at the start
    // could not reach.
    EXPECT_GT(level.world().log().count("Player off"), 200) << "every frame of the drive";
    EXPECT_FALSE(level.at("FPSController")->activeSelf());
    EXPECT_LT(level.pos("GarageCar/Car").z, 0.0f) << "on the road";
    level.seconds(4.5);
    EXPECT_TRUE(level.shown("CutScenes/AfterCrash"));
    // With the waits before it this comes to 15 s after the press: the drive, the crash and the
    // whole cutscene.
    level.seconds(6.5);
    EXPECT_EQ(level.store().getInt("AfterCrashScenePlayed"), 1);
    EXPECT_TRUE(level.at("FPSController")->activeSelf());
    EXPECT_TRUE(level.shown("PlayerUI/Controls"));
    EXPECT_TRUE(level.shown("CarCrash"));
    EXPECT_FALSE(level.shown("GarageCar"));
    EXPECT_LT(flatDistance(level.playerAt(), level.pos("CarCrash/RoadOut")), 3.0f) << "at the way out";
    EXPECT_TRUE(level.buttonShown()) << "the portal to the Escape is in view";

    // Loading again in the same level keeps its store, so CarEscaped and AfterCrashScenePlayed,
    // both 1 by now, decide how the grounds are set up.
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.seconds(1);
    EXPECT_FALSE(level.shown("GarageCar/Car")) << "gone from the garage";
    EXPECT_TRUE(level.shown("CarCrash"));
    EXPECT_FALSE(level.shown("CutScenes/AfterCrash")) << "played once";

    level.leaveVorgoOut();
    // The offset places the player to the side of the way out and a little before it, looking
    // along negative z.
    level.standAt({level.pos("CarCrash/RoadOut") + Vec3{-1.6f, 0, 1.4f}, 180});
    ASSERT_TRUE(level.buttonShown());
    level.goThroughDoor();
    EXPECT_EQ(level.scene(), kEscape);
    // Unlike the bonus portals, this one moves the story on.
    EXPECT_EQ(level.store().getInt("levelmanager"), 6);
}

// ---- the Escape ----

TEST(LateLevels, OnTheRoadVorgoGivesChaseAtHisFastest) {
    StoryLevel level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kEscape));
    GameObject* vorgo = level.at("AIThirdPersonController");
    // He is moved while switched off, so when he wakes he is already in his new place and facing
    // the player, 18 m away at z 12.
    vorgo->setActive(false);
    vorgo->transform().setPosition({0, 0.05f, 30.0f});
    vorgo->transform().setRotation(Quat::euler(0, 180, 0));
    vorgo->setActive(true);
    const AICharacterControl& brain = *vorgo->getComponent<AICharacterControl>();
    level.standAt({{0, 1, 12.0f}, 0});
    level.seconds(0.5);
    EXPECT_EQ(brain.target.get(), level.player()) << "he has seen the player";
    EXPECT_GT(brain.ChaseSpeed, 5.5f) << "faster than ever";
}

TEST(LateLevels, ThroughTheFinalGateTheEndingPanelShowsAndTheWorldIsStored) {
    StoryLevel level;
    // The flag is set for loading and deleted right after. The 1 found at the end can then come
    // only from the ending storing the world anew, not from this line.
    level.store().setInt("CarEscaped", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kEscape));
    level.store().deleteKey("CarEscaped");
    level.standAt({{0, 1, 110.0f}, 0});
    level.walkForward(1.5);
    EXPECT_TRUE(level.shown("EndingUI/EndingPanel"));
    EXPECT_EQ(level.store().getInt("CarEscaped"), 1) << "the world flags stored";
    // The panel is there at once, but the chase and the rig are checked two frames later, when the
    // ending has switched them off.
    level.frames(2);
    EXPECT_FALSE(level.shown("AIThirdPersonController")) << "the chase is over";
    EXPECT_FALSE(level.shown("FPSController"));
    EXPECT_TRUE(level.shown("EndingView/Camera"));
    EXPECT_TRUE(level.shown("EndingUI/EndingPanel/ToMenu"));
    level.at("EndingUI/EndingPanel/ToMenu")->getComponent<Button>()->click();
    level.frames(2);
    EXPECT_EQ(level.scene(), "MenuUpd1");
}

// On the road out, the hut's and the bus shelter's lockers hide the player once shut on him.
TEST(LateLevels, TheLockersOnTheRoadHideThePlayerShutInside) {
    // The yaw is the direction from inside the locker out towards its door; the two lockers face
    // opposite ways.
    for (auto [place, yaw] : {std::pair{"Hut", 90.0f}, std::pair{"Shelter", -90.0f}}) {
        SCOPED_TRACE(place);
        StoryLevel level;
        ASSERT_NO_FATAL_FAILURE(level.enter(kEscape));
        level.leaveVorgoOut();
        const std::string at = place;
        level.standAt(level.pos(at + "/HideVolume"), yaw);
        ASSERT_TRUE(level.at(at + "/HideDoor")->getComponent<Doors>()->Active) << "the door, from inside";
        // The first press opens the door and the second shuts it, with 1.2 s each for the swing.
        // The tag is checked after both, since being inside an open locker must not hide the
        // player.
        level.press("E");
        level.seconds(1.2);
        EXPECT_TRUE(level.player()->compareTag("Player")) << "open: in sight";
        level.press("E");
        level.seconds(1.2);
        EXPECT_TRUE(level.player()->compareTag("Untagged")) << "shut on him: hidden";
    }
}

TEST(LateLevels, TheShrineBehindTheHutOpensTheDuckArenaWithoutMovingTheStoryOn) {
    StoryLevel level;
    level.store().setInt("levelmanager", 6);
    ASSERT_NO_FATAL_FAILURE(level.enter(kEscape));
    level.leaveVorgoOut();
    // 1.6 m on the positive x side of the portal, so heading -90 looks straight at it.
    level.standAt({level.pos("Shrine/BonusPortal") + Vec3{1.6f, 0, 0}, -90});
    ASSERT_TRUE(level.buttonShown());
    level.goThroughDoor();
    ASSERT_EQ(level.scene(), "BonusLevel 2");
    EXPECT_EQ(level.store().getInt("levelmanager"), 6);
    // Index 1 is the road's second spawn point, which the spawn point test above covers for this
    // scene.
    EXPECT_EQ(level.store().getInt("PortalIndex"), 1);
}

} // namespace
} // namespace vorgo::testing
