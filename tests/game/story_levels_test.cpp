// The shed and its grounds and the house's ground floor, played headless on the game's
// own content: the rig walks and looks, takes things with E and uses doors with the
// action button, as a player would.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/nav/nav_system.h"
#include "engine/ui/button.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/RegularEnemySpawner.h"
#include "game/flow/LevelPortal.h"
#include "game/props/Doors.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/items/Inventory.h"
#include "game/player/ForCamRotate.h"
#include "game/player/ActionObject.h"
#include "game/player/PlayerViewRay.h"
#include "tests/game/story_level.h"

namespace vorgo::testing {
namespace {

const Spot kBeforeFrontDoor{{-1, 1, 11.0f}, 0};
const Spot kBeforeDrawer{{6.5f, 1, 16.7f}, 90, 35};
const Spot kBeforeCloset{{5, 1, 17.0f}, 0};
const Spot kBeforeOwnerDoor{{-0.7f, 1, 22.0f}, -90};
const Spot kOnTheLanding{{1.25f, 3.4f, 23.6f}, 0};
const Spot kBeforeAtticHatch{{-1.0f, 1, 23.6f}, 180};

using Level = StoryLevel;

TEST(StoryLevels, TheFrontDoorStaysShutWithoutTheHairpinAndShowsWhy) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.standAt(kBeforeFrontDoor);
    ASSERT_TRUE(level.buttonShown());
    EXPECT_FALSE(level.shown("LevelUI/Hints/Locked"));

    level.clickButton();
    EXPECT_TRUE(level.shown("LevelUI/Hints/Locked"));
    level.walkForward(1);
    EXPECT_LT(level.playerAt().z, 12.8f) << "the closed door keeps the player out of the niche";
    level.seconds(2);
    EXPECT_EQ(level.scene(), kArea);
    EXPECT_FALSE(level.store().hasKey("levelmanager"));
    EXPECT_FALSE(level.store().hasKey("PortalIndex"));
    level.seconds(3.5);
    EXPECT_FALSE(level.shown("LevelUI/Hints/Locked")) << "the hint goes after five seconds";
}

// The hairpin from the bird house opens the front door at once; what was taken outside
// is held inside, and what was taken inside (the crowbar from the kitchen drawer) is held
// outside again. The way back out leads to the porch, where nothing lies about again, and
// with the hairpin held the door is unlocked from the load on.
TEST(StoryLevels, TheHairpinOpensTheHouseAndTheItemsGoIn) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    ASSERT_NO_FATAL_FAILURE(level.openBirdHouse());
    ASSERT_TRUE(level.buttonShown()) << "the hairpin inside";
    level.press("E");
    level.frames(1);
    EXPECT_EQ(level.inventory().HairPin, 1);
    EXPECT_EQ(level.at("HairPin"), nullptr) << "the pickup is gone";
    const LevelPortal* door = level.at("FrontDoor")->getComponent<LevelPortal>();
    EXPECT_TRUE(door->pickedKey);
    EXPECT_TRUE(door->Locked) << "the unlocker looks only at load; the pickup's mark opens it";

    level.standAt(kBeforeFrontDoor);
    ASSERT_TRUE(level.buttonShown());
    level.goThroughDoor();
    ASSERT_EQ(level.scene(), kHouse);
    EXPECT_EQ(level.store().getInt("levelmanager"), 2);
    EXPECT_EQ(level.inventory().HairPin, 1);
    EXPECT_EQ(level.inventory().CrowBar, 0);
    EXPECT_EQ(level.inventory().GarageKey, 0);
    EXPECT_LT(flatDistance(level.playerAt(), level.at("SpawnPoints/SpawnPoint0")->transform().position()), 0.3f)
        << "in at the front door";

    level.leaveVorgoOut();
    ASSERT_NO_FATAL_FAILURE(level.takeWithE(kBeforeDrawer)); // opens it
    ASSERT_NO_FATAL_FAILURE(level.takeWithE(kBeforeDrawer)); // takes the crowbar
    level.frames(1);
    EXPECT_EQ(level.inventory().CrowBar, 1);

    // Out again through the same door, from the inside.
    level.standAt({level.at("SpawnPoints/SpawnPoint0")->transform().position(), 180});
    ASSERT_TRUE(level.buttonShown());
    level.goThroughDoor();
    ASSERT_EQ(level.scene(), kArea);
    Vec3 porch = level.at("SpawnPoints/SpawnPoint1")->transform().position();
    EXPECT_LT(flatDistance(level.playerAt(), porch), 0.3f) << "back on the porch";
    EXPECT_FALSE(level.shown("HairPin"));
    EXPECT_EQ(level.inventory().HairPin, 1);
    EXPECT_EQ(level.inventory().CrowBar, 1);

    EXPECT_FALSE(level.at("FrontDoor")->getComponent<LevelPortal>()->Locked) << "unlocked at load";
    level.standAt(kBeforeFrontDoor);
    ASSERT_TRUE(level.buttonShown());
    level.clickButton();
    EXPECT_FALSE(level.shown("LevelUI/Hints/Locked"));
    level.seconds(1.2);
    if (level.ads->showing) level.ads->finish();
    level.frames(2);
    EXPECT_EQ(level.scene(), kHouse);
}

// The crowbar lies in the counter drawer by the stove, hidden while it is shut: opened,
// the drawer shows it, and it is taken with the action button like any pickup. The
// drawer then stays open. Held on a later visit, the crowbar is not in it again.
TEST(StoryLevels, TheKitchenDrawerHoldsTheCrowbarAndStaysOpenOnceEmptied) {
    constexpr const char* kDrawer = "Kitchen/CounterB";
    constexpr const char* kCrowBar = "Kitchen/CounterB/Drawer/CrowBar";
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    EXPECT_FALSE(level.shown(kCrowBar));
    auto drawerState = [&] { return level.at(kDrawer)->getComponent<Animator>()->stateName(); };

    level.standAt(kBeforeDrawer);
    ASSERT_TRUE(level.buttonShown()) << "the drawer offers the button";
    level.clickButton();
    level.seconds(0.6);
    EXPECT_EQ(drawerState(), "Open");
    EXPECT_TRUE(level.shown(kCrowBar)) << "shown in the open drawer";
    EXPECT_EQ(level.inventory().CrowBar, 0) << "opening does not take it";
    EXPECT_GT(level.at(kDrawer + std::string("/Drawer"))->transform().localPosition().z, 0.3f) << "slid out";

    ASSERT_TRUE(level.buttonShown()) << "the crowbar offers the button";
    level.clickButton();
    EXPECT_EQ(level.inventory().CrowBar, 1);
    level.frames(1);
    EXPECT_EQ(level.at(kCrowBar), nullptr);
    level.press("E");
    level.seconds(1);
    EXPECT_EQ(drawerState(), "Open") << "an emptied drawer does not close";

    level.store().setInt("CrowBar", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    ASSERT_NO_FATAL_FAILURE(level.takeWithE(kBeforeDrawer));
    level.seconds(0.6);
    EXPECT_EQ(drawerState(), "Open");
    EXPECT_FALSE(level.shown(kCrowBar)) << "already held: not in the drawer again";
}

// The first visit shows the wake-up, played as a cutscene: the rig is away, so the
// controls do nothing until it ends (walking is held, however long it is pressed); then
// the player stands at the spawn point, free, with the shed's own door and table there,
// and the wake-up is stored so that it does not show again.
TEST(StoryLevels, TheWakeUpHoldsTheControlsUntilItEndsThenTheShedDoorIsOpen) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea, false));
    level.leaveVorgoOut();
    EXPECT_TRUE(level.shown("ShedWakeUpScene"));
    EXPECT_FALSE(level.shown("ShedDoor"));
    EXPECT_FALSE(level.shown("ShedTable"));
    const Vec3 spawn = level.pos("SpawnPoints/SpawnPoint0");

    level.rt->input().setAxis("Vertical", 1);
    level.seconds(2);
    EXPECT_FALSE(level.player()->activeSelf()) << "away while the double wakes";
    EXPECT_TRUE(level.shown("Shed/Inside")) << "the shed as its eyes see it";
    level.seconds(2.2);
    EXPECT_LT(flatDistance(level.playerAt(), spawn), 0.1f) << "the walk held: nowhere yet";
    level.seconds(0.8);
    level.rt->input().clearAxis("Vertical");
    EXPECT_FALSE(level.shown("ShedWakeUpScene"));
    EXPECT_TRUE(level.player()->activeSelf());
    EXPECT_TRUE(level.shown("ShedDoor"));
    EXPECT_TRUE(level.shown("ShedTable"));
    EXPECT_EQ(level.store().getInt("WakeUpScene"), 1);
    EXPECT_NEAR(level.player()->transform().eulerAngles().y, 0, 1) << "facing the door";

    // Out through the door: the wake-up's closed door is gone.
    level.standAt({{-14, 1, -13.6f}, 0});
    level.walkForward(3);
    EXPECT_GT(level.playerAt().z, -11.0f) << "out of the shed";

    ASSERT_NO_FATAL_FAILURE(level.enter(kArea, false));
    EXPECT_FALSE(level.shown("ShedWakeUpScene"));
    EXPECT_TRUE(level.shown("ShedDoor"));
    EXPECT_TRUE(level.shown("ShedTable"));
    EXPECT_TRUE(level.player()->activeSelf());
}

// Knocking the closet over opens the storeroom, opening the owner's door opens his
// room; both stay so after the house is loaded again.
TEST(StoryLevels, AChangeToTheHouseOpensAWayAndIsThereAfterAReload) {
    struct Case {
        const char* name;
        Spot before;
        const char* standing;
        const char* after;
        const char* flag;
        bool (*through)(Vec3);
    };
    const Case cases[] = {
        {"closet", kBeforeCloset, "Kitchen/ClosetFall", "Kitchen/ClosetExit", "ClosetFalled",
         [](Vec3 p) { return p.z > 20; }},
        {"owner's door", kBeforeOwnerDoor, "OwnerRoom/DoorClosed", "OwnerRoom/DoorOpen", "OwnerRoomOpened",
         [](Vec3 p) { return p.x < -3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
        level.leaveVorgoOut();
        EXPECT_TRUE(level.shown(c.standing));
        EXPECT_FALSE(level.shown(c.after));

        level.standAt(c.before);
        level.walkForward(2);
        EXPECT_FALSE(c.through(level.playerAt())) << "the way is shut";

        ASSERT_NO_FATAL_FAILURE(level.takeWithE(c.before));
        EXPECT_FALSE(level.shown(c.standing));
        EXPECT_TRUE(level.shown(c.after));
        EXPECT_EQ(level.store().getInt(c.flag), 1);
        level.walkForward(2.5);
        EXPECT_TRUE(c.through(level.playerAt())) << "the way is open";

        ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
        EXPECT_FALSE(level.shown(c.standing));
        EXPECT_TRUE(level.shown(c.after));
    }
}

// Off the pond's bridge into the water, and back at the bank after a black screen.
TEST(StoryLevels, FallingIntoThePondPutsThePlayerBackAtTheLastCheckpoint) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    GameObject* bank = level.at("Checkpoints/PondSide");
    ASSERT_NE(bank, nullptr);
    level.standAt({bank->transform().position() + Vec3{0, 1, 0}, -90});
    level.walkForward(1.2);
    ASSERT_GT(level.playerAt().y, 0.5f) << "on the bridge";

    // Over the rail, into the water.
    level.standAt({level.playerAt() + Vec3{0, 0.2f, 1.6f}, 0});
    level.seconds(0.6);
    EXPECT_LT(level.playerAt().y, 0.0f) << "in the water";
    EXPECT_TRUE(level.shown("Pond/Teleporter/Canvas")) << "the screen goes black";
    level.seconds(2);
    EXPECT_LT(flatDistance(level.playerAt(), bank->transform().position()), 0.3f);
    EXPECT_NEAR(level.playerAt().y, 1.0f, 0.15f) << "standing on the bank";
}

TEST(StoryLevels, ThePlayerStandsOnTheFloorAtEverySpawnPoint) {
    struct Case {
        const char* scene;
        int portalIndex;
    };
    for (const Case& c : {Case{kArea, 0}, Case{kArea, 1}, Case{kHouse, 0}, Case{kHouse, 1}, Case{kHouse, 2}, Case{kUpper, 0}}) {
        SCOPED_TRACE(std::string(c.scene) + " spawn " + std::to_string(c.portalIndex));
        Level level;
        level.store().setInt("PortalIndex", c.portalIndex);
        // Through a portal the shed's wake-up is long over; the first visit starts in it.
        if (c.portalIndex > 0) level.store().setInt("WakeUpScene", 1);
        ASSERT_NO_FATAL_FAILURE(level.enter(c.scene));
        level.expectStandingAt(level.pos("SpawnPoints/SpawnPoint" + std::to_string(c.portalIndex)));
    }
}

// Room for the antagonist: a patrol route that a person-sized walker can follow through
// each floor of the house, and the stalk zones of its rooms.
TEST(StoryLevels, TheHouseHasAWalkablePatrolRouteAndStalkZones) {
    struct Case {
        const char* scene;
        int zones;
    };
    for (const Case& c : {Case{kHouse, 2}, Case{kUpper, 4}}) {
        SCOPED_TRACE(c.scene);
        Level level;
        ASSERT_NO_FATAL_FAILURE(level.enter(c.scene));
        const NavQuery& nav = level.rt->nav().query();
        ASSERT_TRUE(nav.valid());
        const AICharacterControl& brain = *level.at("AIThirdPersonController")->getComponent<AICharacterControl>();
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            GameObject* w = level.at("Waypoints/W" + std::to_string(i));
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->compareTag("Waypoint"));
            EXPECT_EQ(w->activeSelf(), w == brain.target.get()) << "only where Vorgo is heading";
            Vec3 here = w->transform().position();
            Vec3 next = level.at("Waypoints/W" + std::to_string((i + 1) % 6))->transform().position();
            EXPECT_TRUE(nav.nearestPoint(here, {0.5f, 1.5f, 0.5f})) << "on the mesh";
            EXPECT_TRUE(nav.pathLength(here, next)) << "the next waypoint can be reached";
        }
        int zones = 0;
        for (GameObject* z : level.world().findAllWithTag("StalkRadius")) {
            zones += z->activeInHierarchy() ? 1 : 0;
            Vec3 first = level.at("Waypoints/W0")->transform().position();
            for (GameObject* w : z->children()) {
                SCOPED_TRACE(z->name() + "/" + w->name());
                EXPECT_TRUE(nav.pathLength(first, w->transform().position()));
            }
        }
        EXPECT_EQ(zones, c.zones);
    }
}

// Up the stairs to the upper floor and down again to the stair foot.
TEST(StoryLevels, TheStairsJoinTheFloorsBothWays) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    level.standAt(kOnTheLanding);
    ASSERT_TRUE(level.buttonShown()) << "at the door on the landing";
    level.goThroughDoor();
    ASSERT_EQ(level.scene(), kUpper);
    EXPECT_LT(flatDistance(level.playerAt(), level.at("SpawnPoints/SpawnPoint0")->transform().position()), 0.3f);
    EXPECT_EQ(level.store().getInt("PortalIndex"), 0);

    level.leaveVorgoOut();
    level.standAt({level.at("SpawnPoints/SpawnPoint0")->transform().position(), 180});
    ASSERT_TRUE(level.buttonShown()) << "at the top of the stairs";
    level.goThroughDoor();
    ASSERT_EQ(level.scene(), kHouse);
    EXPECT_LT(flatDistance(level.playerAt(), level.at("SpawnPoints/SpawnPoint1")->transform().position()), 0.3f)
        << "at the foot of the stairs";
}

// The attic stair pulled down stays down; with the garage key held, the next visit has
// Vorgo come up the stairs 8 s after the player arrived.
TEST(StoryLevels, TheAtticStairStaysDownAndWithTheGarageKeyVorgoComesUpTheStairs) {
    Level level;
    level.store().setInt("GarageKey", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kUpper));
    level.leaveVorgoOut();
    EXPECT_TRUE(level.shown("Corridor/AtticHatch"));
    EXPECT_FALSE(level.shown("Corridor/AtticLadder"));
    ASSERT_NO_FATAL_FAILURE(level.takeWithE(kBeforeAtticHatch));
    EXPECT_FALSE(level.shown("Corridor/AtticHatch"));
    EXPECT_TRUE(level.shown("Corridor/AtticLadder"));
    EXPECT_EQ(level.store().getInt("StairAtticDowned"), 1);

    ASSERT_NO_FATAL_FAILURE(level.enter(kUpper));
    EXPECT_TRUE(level.shown("Corridor/AtticLadder"));
    GameObject* vorgo = level.at("AIThirdPersonController");
    EXPECT_FALSE(vorgo->activeSelf()) << "not yet";
    level.seconds(7.5);
    EXPECT_FALSE(vorgo->activeSelf());
    level.seconds(0.7);
    ASSERT_TRUE(vorgo->activeSelf()) << "in 8 s later";
    EXPECT_LT(flatDistance(vorgo->transform().position(), level.at("VorgoSpawns/Door")->transform().position()), 1.0f);
    EXPECT_EQ(level.at("GameManager")->getComponent<SaveWorldCondition>()->VorgoReleased, 1);
}

// Upstairs, the study's safe opens on the code that the two notes downstairs give (the
// diary its first half, Vorgo's to-do list the rest) and holds the garage key, the only
// one in the game; held, it is not in the safe again.
TEST(StoryLevels, TheSafeUpstairsOpensOnTheCodeFromTheNotesAndHoldsTheGarageKey) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kUpper));
    level.leaveVorgoOut();
    const Vec3 standing{5.6f, 1, 23.3f};
    auto lookAt = [&](Vec3 target) { level.lookAt(standing, target); };
    auto opened = [&] {
        const auto& lines = level.world().log().lines();
        return std::count(lines.begin(), lines.end(), "Password Entered");
    };
    for (int digit : {4, 7, 1, 9, 2, 6}) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(opened(), 0);
        lookAt(level.at("Safe/Door/Keypad/Btn" + std::to_string(digit))->transform().position());
        level.press("E");
    }
    EXPECT_EQ(opened(), 1);
    EXPECT_FALSE(level.shown("KeyInSafe")) << "not before the door swings";
    level.seconds(1.5);
    ASSERT_TRUE(level.shown("KeyInSafe/GarageKey"));
    lookAt(level.at("KeyInSafe/GarageKey")->transform().position());
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    level.frames(2);
    EXPECT_EQ(level.inventory().GarageKey, 1);

    level.store().setInt("GarageKey", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kUpper));
    EXPECT_FALSE(level.at("KeyInSafe/GarageKey")->activeSelf()) << "held: not in the safe again";
    for (const char* scene : {kArea, kHouse}) {
        ASSERT_NO_FATAL_FAILURE(level.enter(scene));
        EXPECT_EQ(level.world().find("GarageKey", true), nullptr) << scene << ": no other garage key";
    }
}

// Vorgo's grounds: from the first visit he walks a round that a person-sized walker can
// follow, and the garden, the porch and the garage front each have a route of their own.
TEST(StoryLevels, VorgoRoamsTheGroundsOnAWalkableRoundFromTheFirstVisit) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    GameObject* vorgo = level.at("AIThirdPersonController");
    ASSERT_TRUE(vorgo->activeSelf()) << "the grounds are his area from the first visit";
    const NavQuery& nav = level.rt->nav().query();
    ASSERT_TRUE(nav.valid());
    const AICharacterControl& brain = *vorgo->getComponent<AICharacterControl>();
    ASSERT_EQ(brain.Waypoints.size(), 7u);
    for (size_t i = 0; i < brain.Waypoints.size(); ++i) {
        SCOPED_TRACE(i);
        Vec3 here = brain.Waypoints[i]->transform().position();
        Vec3 next = brain.Waypoints[(i + 1) % brain.Waypoints.size()]->transform().position();
        EXPECT_TRUE(nav.nearestPoint(here, {0.5f, 1.5f, 0.5f})) << "on the mesh";
        EXPECT_TRUE(nav.pathLength(here, next)) << "the next waypoint can be reached";
    }
    std::vector<GameObject*> zones = level.world().findAllWithTag("StalkRadius");
    EXPECT_EQ(zones.size(), 3u);
    const Vec3 shedYard{-14, 0, -9};
    for (GameObject* z : zones)
        for (GameObject* w : z->children()) {
            SCOPED_TRACE(z->name() + "/" + w->name());
            EXPECT_TRUE(nav.pathLength(shedYard, w->transform().position()));
        }
}

// The shed and the garage: roof and cladding seen from outside, ceiling, furnishing and
// light from inside, swapped as the player steps in and out.
TEST(StoryLevels, TheShedAndTheGarageShowTheirInsideOnlyWhileThePlayerIsIn) {
    struct Case {
        const char* building;
        Spot inside, outside;
    };
    const Case cases[] = {
        {"Shed", {{-13.0f, 1, -15.0f}}, {{-14.0f, 1, -9.0f}}},
        {"Garage", {{17.6f, 1, 2.6f}}, {{17.6f, 1, -2.5f}}},
    };
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        const std::string b = c.building;
        level.standAt(c.outside);
        EXPECT_TRUE(level.shown(b + "/Outside"));
        EXPECT_FALSE(level.shown(b + "/Inside"));
        level.standAt(c.inside);
        EXPECT_FALSE(level.shown(b + "/Outside"));
        EXPECT_TRUE(level.shown(b + "/Inside"));
        EXPECT_TRUE(level.at(b + "/Inside/Light")->activeInHierarchy()) << "lit inside";
        level.standAt(c.outside);
        EXPECT_TRUE(level.shown(b + "/Outside"));
        EXPECT_FALSE(level.shown(b + "/Inside"));
    }
}

// Both story levels place their Vorgo through the spawner: at one of its points, and in
// the house not at all once the garage key is held, until he is let in at the back door.
TEST(StoryLevels, VorgoStartsAtASpawnPointAndTheHouseKeepsHimOutOnceTheKeyIsHeld) {
    struct Case {
        const char* scene;
        bool garageKey;
        bool present;
    };
    for (const Case& c : {Case{kArea, false, true}, Case{kHouse, false, true}, Case{kHouse, true, false}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.garageKey ? " with the key" : ""));
        Level level;
        if (c.garageKey) level.store().setInt("GarageKey", 1);
        ASSERT_NO_FATAL_FAILURE(level.enter(c.scene, false)); // where he starts
        GameObject* vorgo = level.at("AIThirdPersonController");
        ASSERT_EQ(vorgo->activeSelf(), c.present);
        RegularEnemySpawner* spawner = level.at("VorgoSpawns")->getComponent<RegularEnemySpawner>();
        ASSERT_NE(spawner, nullptr);
        if (c.present) {
            float nearest = 1e9f;
            for (const ObjectRef& s : spawner->SpawnPoints)
                nearest = std::min(nearest, flatDistance(vorgo->transform().position(), s->transform().position()));
            EXPECT_LT(nearest, 0.3f);
            continue;
        }
        spawner->ReleaseVorgo1Starter();
        level.frames(2);
        ASSERT_TRUE(vorgo->activeSelf());
        EXPECT_LT(flatDistance(vorgo->transform().position(), level.at("VorgoSpawns/Door")->transform().position()), 0.3f);
        EXPECT_EQ(level.at("GameManager")->getComponent<SaveWorldCondition>()->VorgoReleased1, 1);
    }
}

TEST(StoryLevels, TheGroundsCanBeWalkedFromTheShedToTheHouseAndTheGarage) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    const NavQuery& nav = level.rt->nav().query();
    ASSERT_TRUE(nav.valid());
    const Vec3 shedYard{-14, 0, -9}, porch{-1, 0, 10.5f}, bench{16, 0, -0.8f}, garden{-12, 0, 6};
    for (Vec3 to : {porch, bench, garden}) EXPECT_TRUE(nav.pathLength(shedYard, to)) << to.x << " " << to.z;
}

// In the shed yard: a crate carried off the stack and thrown hard at the old wall
// smashes; one set down slowly in front of it stays whole.
TEST(StoryLevels, ACrateThrownAtTheYardWallSmashesAndOnePutDownDoesNot) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    auto pickUp = [&](const char* crate) {
        Vec3 c = level.at(crate)->transform().position();
        level.standAt({{c.x, 1, c.z - 1.3f}, 0});
        level.at("FPSController/FirstPersonCharacter")->transform().setLocalRotation(Quat::euler(45, 0, 0));
        level.frames(3);
        level.press("E");
        level.frames(2);
    };
    const Spot beforeWall{{-14.5f, 1, -8.0f}, -90};

    auto faceWall = [&](Spot at) {
        level.standAt(at);
        level.at("FPSController/FirstPersonCharacter")->transform().setLocalRotation(Quat::euler(0, 0, 0));
        level.frames(2);
    };

    pickUp("Yard/Crate2");
    ASSERT_EQ(level.at("Yard/Crate2"), nullptr) << "taken off the yard";
    ASSERT_NE(level.at("FPSController/GrabPoint/Crate2"), nullptr)
        << "held at the grab anchor";
    faceWall(beforeWall);
    level.rt->input().beginFrame();
    level.rt->input().keyDown("LeftAlt");
    level.rt->frame(Harness::kDt);
    level.rt->input().beginFrame();
    level.rt->input().keyUp("LeftAlt");
    level.rt->frame(Harness::kDt);
    level.seconds(1);
    EXPECT_EQ(level.world().find("Crate2"), nullptr) << "smashed on the wall";

    pickUp("Yard/Crate0");
    faceWall({{-16.0f, 1, -8.0f}, -90}); // close enough to set it down inside the smashing zone
    level.at("FPSController")->getComponent<PlayerViewRay>()->Put();
    level.seconds(1);
    ASSERT_NE(level.world().find("Crate0"), nullptr);
    EXPECT_LT(level.world().find("Crate0")->transform().position().x, -16.8f) << "it lies in the zone";
    EXPECT_NE(level.world().find("Crate0"), nullptr) << "a crate set down stays whole";
}

// The garage opens with the garage key from the house, and only with it: the gate in
// the front and the side door answer with the key's hint until it is held; held, the
// gate swings up and the player walks in to the car.
TEST(StoryLevels, TheGarageKeyOpensTheGarageAndThePlayerWalksInToTheCar) {
    const Spot beforeGate{{10.6f, 1, 4.0f}, 90};
    const Spot beforeSideDoor{{17.6f, 1, -0.4f}, 0};
    for (const Spot& door : {beforeGate, beforeSideDoor}) {
        Level level;
        ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
        level.leaveVorgoOut();
        level.seconds(5); // the wake-up
        level.standAt(door);
        ASSERT_TRUE(level.buttonShown());
        level.press("E");
        EXPECT_TRUE(level.shown("StoryUI/Remark_garage_door")) << "the key is in the house";
        level.walkForward(2);
        EXPECT_FALSE(level.shown("Garage/Inside")) << "shut: still outside";
    }

    Level level;
    level.store().setInt("GarageKey", 1);
    level.store().setInt("WakeUpScene", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    level.standAt(beforeGate);
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    EXPECT_FALSE(level.shown("StoryUI/Remark_garage_door"));
    level.seconds(1.6);
    EXPECT_TRUE(level.shown("GarageDoors/GarageGate/OpenMarker")) << "up and open";
    level.walkForward(1.2);
    EXPECT_TRUE(level.shown("Garage/Inside")) << "in the garage";
    EXPECT_GT(level.playerAt().x, 13.0f);
    GameObject* car = level.at("GarageCar/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->activeInHierarchy());
    Vec3 toCar = car->transform().position() - level.playerAt();
    EXPECT_GT(dot(level.player()->transform().forward(), toCar.normalized()), 0.9f) << "the car ahead";
}

// The storeroom's trapdoor leads down to the cellar ("Dungeon", spawn point 0), as a
// portal: the progress is stored on the way.
TEST(StoryLevels, TheCellarDoorInTheStoreroomLeadsDownToTheDungeon) {
    Level level;
    level.store().setInt("ClosetFalled", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    Vec3 hatch = level.pos("Storeroom/CellarDoor");
    level.standAt({{hatch.x, 1, hatch.z - 1.3f}, 0, 30});
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    level.seconds(1.2);
    if (level.ads->showing) level.ads->finish();
    level.frames(2);
    EXPECT_EQ(level.scene(), "Dungeon");
    EXPECT_EQ(level.store().getInt("PortalIndex"), 0);
    EXPECT_EQ(level.store().getInt("levelmanager"), 4);
    EXPECT_EQ(level.store().getInt("ClosetFalled"), 1);
}

// The attic, once the stair is down: up the steps into the dark, where the flashlight
// on the crate by the top comes on; two bolts, one press each, free the panel in the
// knee wall; behind it the toolbox "ToolboxDinamic" opens on the mystery key, stored the
// moment it is taken; the plant pot, dug, gives up a note.
TEST(StoryLevels, TheAtticHoldsTheFlashlightTheBoltedPanelTheToolboxWithTheMysteryKeyAndTheDigSpot) {
    Level level;
    level.store().setInt("StairAtticDowned", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kUpper));
    level.leaveVorgoOut();
    ASSERT_TRUE(level.shown("Corridor/AtticLadder"));
    ASSERT_TRUE(level.at("FlashLight/Beam") && !level.shown("FlashLight/Beam")) << "off downstairs";

    level.standAt({{-0.5f, 1, 19.4f}, 0});
    level.walkForward(2.2);
    EXPECT_GT(level.playerAt().y, 3.8f) << "up in the attic";
    EXPECT_GT(level.playerAt().z, 22.8f);
    EXPECT_TRUE(level.shown("FlashLight/Beam")) << "the flashlight comes on";
    EXPECT_FALSE(level.shown("Attic/FlashOnTrigger/Model")) << "taken off the crate";

    const Vec3 atPanel{2.3f, 4.0f, 17.0f};
    auto work = [&](const std::string& path) {
        level.lookAt(atPanel, level.pos(path));
        ASSERT_TRUE(level.buttonShown()) << path;
        level.press("E");
        level.seconds(1);
    };
    ASSERT_NO_FATAL_FAILURE(work("Attic/Panel"));
    EXPECT_FALSE(level.at("Attic/Panel")->getComponent<ActionObject>()->Open) << "bolted";
    ASSERT_NO_FATAL_FAILURE(work("Attic/Bolt0"));
    EXPECT_EQ(level.at("Attic/Panel")->getComponent<ActionObject>()->bolt, 1);
    ASSERT_NO_FATAL_FAILURE(work("Attic/Bolt1"));
    EXPECT_EQ(level.at("Attic/Panel")->getComponent<ActionObject>()->bolt, 0);
    ASSERT_NO_FATAL_FAILURE(work("Attic/Panel"));
    EXPECT_TRUE(level.at("Attic/Panel")->getComponent<ActionObject>()->Open);

    ASSERT_NO_FATAL_FAILURE(work("Attic/ToolboxDinamic"));
    EXPECT_TRUE(level.at("Attic/ToolboxDinamic")->compareTag("Untagged")) << "opened for good";
    EXPECT_TRUE(level.buttonShown()) << "the key offers the button";
    level.press("E");
    level.frames(2);
    EXPECT_EQ(level.inventory().MysteryKey, 1);
    EXPECT_EQ(level.store().getInt("MysteryKey"), 1) << "stored at once";

    const Vec3 atPot{-1.2f, 4.0f, 15.2f};
    level.lookAt(atPot, level.pos("Attic/PlantPot") + Vec3{0, 0.45f, 0});
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    level.frames(2);
    EXPECT_FALSE(level.shown("Attic/PlantPot/Earth"));
    EXPECT_TRUE(level.shown("Attic/PlantPot/Dug/Note"));
    level.press("E");
    EXPECT_TRUE(level.shown("StoryUI/Note_pot")) << "the note reads";
}


// The paths of the grounds lead where they seem to: from the shed round the garden's
// corner to the porch, and to the garden's gate; walked along, the player never sticks
// (a path once ran into the garden's fence corner, by a lamp post).
TEST(StoryLevels, ThePathsOfTheGroundsCanBeWalkedAlongWithoutSticking) {
    const std::vector<std::vector<Vec3>> walks = {
        {{-14, 0, -11.4f}, {-14, 0, -4}, {-7.0f, 0, 0.6f}, {-1.3f, 0, 9.0f}, {-1.0f, 0, 11.8f}},
        {{-12.5f, 0, -3.0f}, {-15.5f, 0, 2.6f}, {-15.5f, 0, 4.8f}},
    };
    Level level;
    level.store().setInt("WakeUpScene", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    for (const auto& walk : walks)
        for (size_t i = 0; i + 1 < walk.size(); ++i) {
            const Vec3 from = walk[i], to = walk[i + 1];
            SCOPED_TRACE(std::to_string(from.x) + " " + std::to_string(from.z) + " to " + std::to_string(to.x) + " " +
                         std::to_string(to.z));
            const float heading = std::atan2(to.x - from.x, to.z - from.z) * 180 / 3.14159265f;
            level.standAt({from + Vec3{0, 1, 0}, heading});
            level.walkForward(flatDistance(from, to) / 3.0f);
            EXPECT_LT(flatDistance(level.playerAt(), to), 0.6f) << "got there";
        }
}

// A closed wardrobe is shut: the player hidden inside cannot walk out through its door
// and stays hidden; he leaves by opening it, which makes him findable again.
TEST(StoryLevels, AClosedWardrobeDoorIsSolidAndTheHiddenPlayerLeavesByOpeningIt) {
    Level level;
    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    const Vec3 inside{-7.4f, 1, 14.0f};
    ASSERT_NO_FATAL_FAILURE(level.takeWithE({{-5.9f, 1, 14.0f}, -90})); // open it
    level.seconds(1.2);
    level.standAt({inside, 90});
    // Still in the door's volume, which hid the button as it opened: E works it.
    ASSERT_TRUE(level.at("LivingRoom/HideDoor")->getComponent<Doors>()->Active) << "the door from inside";
    level.press("E"); // shut it on himself
    level.seconds(1.2);
    ASSERT_TRUE(level.player()->compareTag("Untagged")) << "hidden";

    level.walkForward(1.5);
    EXPECT_LT(level.playerAt().x, -6.7f) << "the shut door holds him in";
    EXPECT_TRUE(level.player()->compareTag("Untagged")) << "still hidden";

    level.standAt({level.playerAt(), 90});
    level.press("E");
    level.seconds(1.2);
    EXPECT_TRUE(level.player()->compareTag("Player")) << "opening it shows him";
    level.walkForward(1.5);
    EXPECT_GT(level.playerAt().x, -6.4f) << "out";
}


// On a desktop E does what the shown button promises, level portals included: the locked
// front door answers with its hint, the open one leads out of the house.
TEST(StoryLevels, EWorksTheFrontDoorsAsTheButtonDoes) {
    Level level;
    level.store().setInt("WakeUpScene", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter(kArea));
    level.leaveVorgoOut();
    level.standAt({{-1, 1, 11.0f}, 0});
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    EXPECT_TRUE(level.shown("LevelUI/Hints/Locked")) << "locked: the hint, as a click gives it";

    ASSERT_NO_FATAL_FAILURE(level.enter(kHouse));
    level.leaveVorgoOut();
    level.standAt({level.pos("SpawnPoints/SpawnPoint0"), 180});
    ASSERT_TRUE(level.buttonShown());
    level.press("E");
    level.seconds(1.2);
    if (level.ads->showing) level.ads->finish();
    level.frames(2);
    EXPECT_EQ(level.scene(), kArea) << "out through the front door";
}

} // namespace
} // namespace vorgo::testing
