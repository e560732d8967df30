/*
 * Checks how stored flags switch a scene's objects at load, which calls write those flags back,
 * and how the activator and the window stone's loader depend on them. A test builds a Story from
 * scene objects and component settings, puts flags in the store, loads a scene and runs a frame
 * before it looks at what is shown. The flags must be stored before mustLoad, because the restore
 * reads them as the scene starts. The store outlives a second mustLoad on the same Story, while
 * the component is made anew, so a reload tells a saved flag from one held only in a field. Where
 * writes are compared, recordStore comes after the load, so that only the call under test is
 * counted.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/reflect.h"
#include "game/flow/ByName.h"
#include "game/common/keys.h"
#include "game/flow/SaveWorldConditionActivator.h"
#include "tests/game/story_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Every object the restore switches, all shown at load unless said.
Json worldObjects() {
    Json list = Json::array();
    for (const char* n : {"GarageKey", "GarageKeyClone", "ShedDoor", "ShedTable", "ClosetFall", "ClosetExit",
                          "OwnerRoomDoorClose", "OwnerRoomDoorOpen", "StairAttic", "StairAtticDown", "CarEscape1",
                          "CarEscape2", "CloseBoards", "ClosetTrigger", "bridgeBoards", "Bandage0", "Bandage1",
                          "Gates0", "Gates1", "Fence0", "Fence1", "Fence2", "Fence3", "Fence4"})
        list.push_back(obj(n));
    // This scene and AfterCrash below start hidden, so finding either one shown means the restore
    // switched it on.
    list.push_back(obj("ShedWakeUpScene", {{"active", false}}));
    list.push_back(obj("CutScenes", {{"children", {obj("AfterCrash", {{"active", false}})}}}));
    return list;
}

Json worldSettings() {
    Json s = Json::object();
    for (const char* n : {"GarageKey", "GarageKeyClone", "ShedWakeUpScene", "ShedDoor", "ShedTable", "ClosetFall",
                          "ClosetExit", "OwnerRoomDoorClose", "OwnerRoomDoorOpen", "StairAttic", "StairAtticDown",
                          "CarEscape1", "CarEscape2", "CloseBoards", "ClosetTrigger", "bridgeBoards"})
        s[n] = n;
    // The order in these lists matters, because the flags work by position: BandageCutted hides
    // entry 0 and leaves 1, and FenceCloset hides entries 0 and 1 and leaves 2 and 3.
    s["Bandage"] = {"Bandage0", "Bandage1"};
    s["BirdHouseGates"] = {"Gates0", "Gates1"};
    s["FenceClosets"] = {"Fence0", "Fence1", "Fence2", "Fence3", "Fence4"};
    return s;
}

// Both scenes hold the same objects and differ only in name, so a difference between mustLoad(0),
// the house, and mustLoad(1), the area, comes from the scene's name.
std::vector<std::pair<std::string, Json>> build(Json extra = Json::array(), Json settings = worldSettings()) {
    Json objects = worldObjects();
    for (auto& o : extra) objects.push_back(o);
    return {{"House1Floor", storyScene(objects, settings)}, {"Shed and Area", storyScene(objects, settings)}};
}

TEST(WorldCondition, TheWakeUpSceneShowsOnTheFirstVisitOnlyUntilWakeUped) {
    Story h(build());
    h.store().setInt("WakeUpScene", 0);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_TRUE(h.shown("ShedWakeUpScene"));
    // The door and table are hidden while the wake-up scene shows and come back once it has been
    // played.
    EXPECT_FALSE(h.shown("ShedDoor"));
    EXPECT_FALSE(h.shown("ShedTable"));
    h.condition().WakeUped();
    EXPECT_EQ(h.store().getInt("WakeUpScene"), 1);

    // Loads again on the same Story, so the 1 that WakeUped stored is what the restore now reads.
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown("ShedWakeUpScene"));
    EXPECT_TRUE(h.shown("ShedDoor"));
    EXPECT_TRUE(h.shown("ShedTable"));
}

TEST(WorldCondition, AnyStoredWakeUpValueButZeroCountsAsPlayed) {
    Story h(build());
    // Differs from the flags in the next test, which act on exactly 1: here 7 counts as played
    // too.
    h.store().setInt("WakeUpScene", 7);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown("ShedWakeUpScene"));
}

TEST(WorldCondition, EachStoredFlagRestoresItsObjectsAndOtherValuesDoNothing) {
    struct Case {
        const char* key;
        std::vector<const char*> hidden, shown;
    };
    const Case cases[] = {
        {"ClosetFalled", {"ClosetFall"}, {"ClosetExit"}},
        {"OwnerRoomOpened", {"OwnerRoomDoorClose"}, {"OwnerRoomDoorOpen"}},
        {"StairAtticDowned", {"StairAttic"}, {"StairAtticDown"}},
        {"CloseBoardsItem", {"CloseBoards"}, {"ClosetTrigger"}},
        {"BridgeBoards", {"bridgeBoards"}, {}},
        {"BandageCutted", {"Bandage0"}, {"Bandage1"}},
        {"BirdHouseOpened", {"Gates0"}, {"Gates1"}},
        {"FenceCloset", {"Fence0", "Fence1"}, {"Fence2", "Fence3"}},
        {"CarEscaped", {"CarEscape1"}, {"CarEscape2"}},
    };
    for (const Case& c : cases) {
        // 1 is the value that restores; 2 stands for the other values, which must leave the
        // objects as the scene has them.
        for (int value : {1, 2}) {
            // A new Story for each value keeps one case's flags out of the next.
            Story h(build());
            // Marks the wake-up scene as played, so its own switching of objects stays out of
            // these cases.
            h.store().setInt("WakeUpScene", 1);
            h.store().setInt(c.key, value);
            ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
            h.frames(1);
            // With ClosetFalled = 1 the object ClosetFall must be hidden, so shown is false, as is
            // value != 1. With 2 both sides are true.
            for (const char* o : c.hidden) EXPECT_EQ(h.shown(o), value != 1) << c.key << "=" << value << " " << o;
            // These objects start shown, so they must stay that way under either value.
            for (const char* o : c.shown) EXPECT_TRUE(h.shown(o)) << c.key << "=" << value << " " << o;
        }
    }
}

TEST(WorldCondition, TheAfterCrashCutscenePlaysAtEveryLoadUntilItHasPlayed) {
    Story h(build());
    h.store().setInt("CarEscaped", 1);
    // Two loads in a row show that displaying the cutscene doesn't mark it as played; only
    // afterCrashScenePlayed does.
    for (int load = 0; load < 2; ++load) {
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        EXPECT_TRUE(h.shown("CutScenes/AfterCrash")) << load;
    }
    h.recordStore();
    h.condition().afterCrashScenePlayed();
    std::vector<std::string> twelve(keys::worldSave.begin(), keys::worldSave.end());
    // Marking the scene as played saves the whole world: each key in keys::worldSave, in that
    // order. Reordering the list or the writes breaks this comparison.
    EXPECT_EQ(h.writes, flushedEach(twelve));
    EXPECT_EQ(h.store().getInt("AfterCrashScenePlayed"), 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown("CutScenes/AfterCrash"));
    EXPECT_TRUE(h.shown("CarEscape2"));
}

TEST(WorldCondition, AFlagSetOnlyInTheComponentIsLostOnReloadUnlessTheWorldWasSaved) {
    for (bool saved : {false, true}) {
        Story h(build());
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        // Changes the field only. The store has no such key until SaveWorld, which is why the
        // unsaved run loses it.
        h.condition().DoStairAtticDown();
        EXPECT_FALSE(h.store().hasKey("StairAtticDowned"));
        if (saved) h.condition().SaveWorld();
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0)); // caught: the level reloads
        h.frames(1);
        // The reloaded component takes its value from the store: 1 if the world was saved,
        // otherwise back to 0.
        EXPECT_EQ(h.condition().StairAtticDowned, saved ? 1 : 0);
        EXPECT_EQ(h.shown("StairAttic"), !saved);
    }
}

TEST(WorldCondition, OwnWritersStoreTheirKeyAtOnceAndPlainSettersDoNot) {
    struct Case {
        const char* op;
        // The keys written, in order; an empty list means the call may only change fields.
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"WakeUped", {"WakeUpScene"}},
        {"CloseBoardsItemSave", {"CloseBoardsItem"}},
        {"BridgeBoardsSave", {"BridgeBoards"}},
        {"FenceClosetSave", {"FenceCloset"}},
        {"OwnerRoomOpenSave", {"OwnerRoomOpened"}},
        {"DungeonStartSave", {"DungeonSave"}},
        {"DungeonEndSave", {"DungeonSave"}},
        {"closetFalled", {}},
        {"OwnerRoomOpen", {}},
        {"DoStairAtticDown", {}},
        {"ReleaseVorgo", {}},
        {"ReleaseVorgo1", {}},
    };
    for (const Case& c : cases) {
        Story h(build());
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.recordStore();
        // Called by its name, so renaming one of these methods means changing the table as well.
        byname::call(&h.condition(), c.op);
        EXPECT_EQ(h.writes, flushedEach(c.writes)) << c.op;
    }
    Story h(build());
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    // Both dungeon writers share one key, and the later call wins: the start stores 1 and the end
    // replaces it with 2.
    h.condition().DungeonStartSave();
    EXPECT_EQ(h.store().getInt("DungeonSave"), 1);
    h.condition().DungeonEndSave();
    EXPECT_EQ(h.store().getInt("DungeonSave"), 2);
    // OwnerRoomOpen was not called first, so the field is still 0 and that is what gets stored. To
    // record an opened room, the field has to be set before this call.
    h.condition().OwnerRoomOpenSave();
    EXPECT_EQ(h.store().getInt("OwnerRoomOpened"), 0); // the current value, not 1
}

TEST(WorldCondition, TheAreaSceneMarksItselfInTheComponentOnly) {
    Story h(build());
    // Scene 1 is "Shed and Area"; loading it sets VorgoArea in the component without touching the
    // store.
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(1));
    h.frames(1);
    EXPECT_EQ(h.condition().VorgoArea, 1);
    EXPECT_FALSE(h.store().hasKey("VorgoArea"));
    h.condition().SaveWorld();
    EXPECT_EQ(h.store().getInt("VorgoArea"), 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    // The house doesn't set this mark, so the 1 was read back from the store that SaveWorld
    // filled.
    EXPECT_EQ(h.condition().VorgoArea, 1);
}

TEST(WorldCondition, AHeldGarageKeyShowsItsCopyInsteadOfThePickup) {
    for (int held : {0, 1}) {
        Story h(build());
        // GarageKey is both the key in the store and the name of the pickup in the scene; holding
        // the key hides the pickup.
        h.store().setInt("GarageKey", held);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        EXPECT_EQ(h.shown("GarageKey"), held == 0);
    }
}

// Dungeon parts D0..D7; D6 is the spawn point inside the dungeon.
Json dungeonObjects(int parts) {
    Json list = Json::array();
    // Each part has its own z, so the player's position tells which part it was placed at: D6 is
    // at 100 + 6 = 106, far from the portal at 0.
    for (int i = 0; i < parts; ++i) list.push_back(obj("D" + std::to_string(i), {{"position", {0, 0, 100.0 + i}}}));
    return list;
}
Json dungeonSettings(int parts) {
    Json s = Json::object(), names = Json::array();
    for (int i = 0; i < parts; ++i) names.push_back("D" + std::to_string(i));
    s["DungeonParts"] = names;
    return s;
}

TEST(WorldCondition, TheDungeonMarkDecidesTheDungeonStateAndWhereThePlayerStarts) {
    struct Case {
        // nullopt leaves the key out of the store, which must act the same as a stored 0.
        std::optional<int> mark;
        std::vector<bool> shown;   // D0..D7
        float playerZ;             // the portal's spawn point is at z = 0
    };
    const Case cases[] = {
        {std::nullopt, {true, true, true, true, true, true, true, true}, 0},
        {0, {true, true, true, true, true, true, true, true}, 0},
        {1, {true, false, false, false, false, false, false, true}, 106},
        {2, {true, false, false, false, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        Story h({{"Mine", storyScene(dungeonObjects(8), dungeonSettings(8))}});
        if (c.mark) h.store().setInt("DungeonSave", *c.mark);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(h.shown("D" + std::to_string(i)), c.shown[i]) << c.mark.value_or(-1) << " D" << i;
        EXPECT_NEAR(h.player()->transform().position().z, c.playerZ, 1e-4) << c.mark.value_or(-1);
        EXPECT_TRUE(h.player()->activeSelf());
    }
}

TEST(WorldCondition, AShortDungeonListSkipsTheMissingEntries) {
    // Entries 3 to 7 don't exist. Those present are still switched, and without D6 as a spawn
    // point the player stays at the portal.
    Story h({{"Mine", storyScene(dungeonObjects(3), dungeonSettings(3))}});
    h.store().setInt("DungeonSave", 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_TRUE(h.shown("D0"));
    EXPECT_FALSE(h.shown("D1"));
    EXPECT_NEAR(h.player()->transform().position().z, 0, 1e-4);
}

TEST(WorldCondition, ShortListsOfTheOtherFlagsDoNotReachPastTheirEnd) {
    Json s = Json::object();
    // BandageCutted also uses entry 1, and FenceCloset entries 2 and 3, none of which are in these
    // lists. The entries that do exist must still be hidden.
    s["Bandage"] = {"Bandage0"};
    s["FenceClosets"] = {"Fence0", "Fence1"};
    Story h(build(Json::array(), s));
    h.store().setInt("BandageCutted", 1);
    h.store().setInt("FenceCloset", 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown("Bandage0"));
    EXPECT_FALSE(h.shown("Fence1"));
}

// ---- the activator ----

Json activator(const std::string& name, Json settings = Json::object()) {
    // The settings choose which flags a use records. The object's name counts too: one named
    // CloseBoardsItem or BridgeBoards records that key with no settings at all.
    settings["Player"] = "FPSController";
    return obj(name, {{"components", {with("SaveWorldConditionActivator", settings)}}});
}

TEST(WorldConditionActivator, RecordsItsChangesOnlyWhileTheViewIsOnIt) {
    Story h(build({activator("Closet", {{"ClosetFall", true}, {"StairAtticDown", true}, {"StoneFromWindow", true}})}));
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown("UI/InteractiveControls/ActionButton"));
    // Called directly while the view is elsewhere, so the component itself has to refuse; a hidden
    // button alone would not stop it.
    h.at("Closet")->getComponent<SaveWorldConditionActivator>()->DoSmthng();
    EXPECT_EQ(h.condition().ClosetFalled, 0);

    h.enter("Closet");
    EXPECT_TRUE(h.shown("UI/InteractiveControls/ActionButton"));
    h.recordStore();
    // One click sets all three chosen flags, leaves the others alone and then saves the whole
    // world.
    h.click();
    EXPECT_EQ(h.condition().ClosetFalled, 1);
    EXPECT_EQ(h.condition().StairAtticDowned, 1);
    EXPECT_EQ(h.condition().WindowStone, 1);
    EXPECT_EQ(h.condition().OwnerRoomOpened, 0);
    std::vector<std::string> twelve(keys::worldSave.begin(), keys::worldSave.end());
    EXPECT_EQ(h.writes, flushedEach(twelve));
    EXPECT_TRUE(h.shown("UI/InteractiveControls/ActionButton")); // the button is the interaction's to hide

    h.leave("Closet");
    EXPECT_FALSE(h.shown("UI/InteractiveControls/ActionButton"));
    // Recording goes on after the click, so the list is emptied to show that the key press adds
    // nothing once the view has left.
    h.writes.clear();
    h.press("E");
    EXPECT_TRUE(h.writes.empty());
}

TEST(WorldConditionActivator, TheEKeyUsesItToo) {
    Story h(build({activator("Door", {{"OwnerRoomOpen", true}})}));
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.enter("Door");
    h.press("E");
    // The setting is called OwnerRoomOpen but the stored key is OwnerRoomOpened. Reading it from
    // the store shows that the key press saved the world, not just the field.
    EXPECT_EQ(h.store().getInt("OwnerRoomOpened"), 1);
}

// Both sets of boards come off with the crowbar: the bridge's, like the closet's, is not
// recorded without it (it would be gone after a reload that the player never pried off).
TEST(WorldConditionActivator, TheBoardsOfTheClosetAndTheBridgeNeedTheCrowbarButTheWorldIsSavedEitherWay) {
    for (const char* boards : {"CloseBoardsItem", "BridgeBoards"})
        for (int crowbar : {0, 1}) {
            SCOPED_TRACE(std::string(boards) + (crowbar ? " with the crowbar" : " without it"));
            Story h(build({activator(boards)}));
            h.store().setInt("CrowBar", crowbar);
            ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
            h.frames(1);
            // Sets a field without storing it. Finding ClosetFalled = 1 in the store at the end
            // therefore proves that the world was saved, with or without the crowbar.
            h.condition().closetFalled();
            h.enter(boards);
            h.recordStore();
            h.click();
            std::vector<std::string> expected;
            // With the crowbar the boards' own key is written first and the world save follows;
            // without it only the world save remains.
            if (crowbar) expected = {boards};
            expected.insert(expected.end(), keys::worldSave.begin(), keys::worldSave.end());
            EXPECT_EQ(h.writes, flushedEach(expected));
            // The boards' flag ends up equal to the crowbar's: 0 without it, 1 with it.
            EXPECT_EQ(h.store().getInt(boards), crowbar);
            EXPECT_EQ(h.store().getInt("ClosetFalled"), 1);
        }
}

TEST(WorldConditionActivator, BridgeBoardsAreStoredOnceAndTheDungeonEndMarksTwo) {
    Story h(build({activator("BridgeBoards", {{"DungeonEnd", true}})}));
    h.store().setInt("CrowBar", 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.enter("BridgeBoards");
    h.recordStore();
    h.click();
    // Compares only the first write: the boards come first on the first click, and the second
    // click starts with the dungeon's mark.
    EXPECT_EQ(h.writes.front(), "BridgeBoards");
    EXPECT_EQ(h.store().getInt("DungeonSave"), 2);
    h.writes.clear();
    h.click();
    EXPECT_EQ(h.writes.front(), "DungeonSave"); // already recorded: only the dungeon mark and the world
}

TEST(WorldConditionActivator, BirdHouseAndFenceClosetStoreThroughTheGameManager) {
    Story h(build({activator("BirdHouse")}));
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    auto* a = h.at("BirdHouse")->getComponent<SaveWorldConditionActivator>();
    // Neither call waits for the view: enter was not called here, yet both store their key, unlike
    // DoSmthng.
    a->birdHouseOpen();
    EXPECT_EQ(h.store().getInt("BirdHouseOpened"), 1);
    a->FenceClosetSave();
    EXPECT_EQ(h.store().getInt("FenceCloset"), 1);
    // The component's field must follow the store, or a later SaveWorld would write the old value
    // over it.
    EXPECT_EQ(h.condition().FenceCloset, 1);
}

// The activator is listed before the car, so that it sees the gate marker before the
// car's own press switches it off.
TEST(WorldConditionActivator, TheCarEscapesOnlyWithAFullTankAndTheGateMarkerShown) {
    struct Case {
        bool tank, marker;
    };
    // Of the four combinations only the last, a full tank with the marker shown, may store
    // CarEscaped = 1.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Json car = obj("Car", {{"components", {with("SaveWorldConditionActivator", {{"CarEscaped", true}}),
                                               with("CarInGarage", {{"TankFilled", c.tank}, {"OpenGateMarker", "GateMarker"}})}}});
        Story h(build({car, obj("GateMarker", {{"active", c.marker}})}));
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.enter("Car");
        h.click();
        EXPECT_EQ(h.store().getInt("CarEscaped"), c.tank && c.marker ? 1 : 0) << c.tank << c.marker;
    }
}

// ---- the window stone ----

TEST(WorldConditionLoader, TheWindowStoneFollowsTheFlagOnceTheGarageKeyIsHeld) {
    struct Case {
        int garageKey, windowStone;
        bool active, deactive;   // shown after the start
    };
    // Without the garage key neither object shows, whatever the stone's flag says. With it, flag 0
    // shows ActiveObject and flag 1 shows DeactiveObject, never both.
    const Case cases[] = {{0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false}, {1, 1, false, true}};
    for (const Case& c : cases) {
        // The second name is the counter-check: the same component on an object called Stone must
        // do nothing.
        for (const char* name : {"WindowStone", "Stone"}) {
            Json loader = obj(name, {{"components", {with("WorldConditionLoader", {{"ActiveObject", "StoneUp"},
                                                                                   {"DeactiveObject", "StoneDown"}})}}});
            // Both objects start hidden, so one that is shown was switched on by the loader.
            Story h(build({loader, obj("StoneUp", {{"active", false}}), obj("StoneDown", {{"active", false}})}));
            h.store().setInt("GarageKey", c.garageKey);
            h.store().setInt("WindowStone", c.windowStone);
            ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
            h.frames(1);
            bool named = std::string(name) == "WindowStone";
            EXPECT_EQ(h.shown("StoneUp"), named && c.active) << name << c.garageKey << c.windowStone;
            EXPECT_EQ(h.shown("StoneDown"), named && c.deactive) << name << c.garageKey << c.windowStone;
        }
    }
}

} // namespace
