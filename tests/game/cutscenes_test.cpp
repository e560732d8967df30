// The dungeon sequence's toolbox and the car in the garage, on small story scenes: what
// each operation switches, stores and fires, the hand-over from the cutscene's figure, the
// tank, the gate and the escape with its after-crash cutscene.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "game/antagonist/CarInGarage.h"
#include "game/antagonist/CutsceneDungeon.h"
#include "game/flow/LevelPortal.h"
#include "game/player/ForCamRotate.h"
#include "tests/game/story_scene.h"

namespace vorgo::testing {
namespace {

// A controller whose triggers each lead to a state of the same name, held until the
// next trigger; "length" gives those states a clip, so that their time runs.
Json triggerController(const std::vector<std::string>& triggers, float length = 2) {
    // Idle is listed first and no trigger leads to it, so once a trigger has been taken the
    // controller never comes back to Idle.
    Json params = Json::object(), any = Json::array(), states = {{{"name", "Idle"}}};
    for (auto& t : triggers) {
        params[t] = "trigger";
        // The transitions hang on anyState, so a trigger works from whichever state is current: a
        // test can fire Attack and then NotAttack without a way back through Idle.
        any.push_back({{"to", t}, {"when", {{{"trigger", t}}}}});
        // The clip has no tracks and moves nothing. It is there for its length, so that a test can
        // read the state's time a second into it.
        states.push_back({{"name", t}, {"clip", {{"length", length}, {"tracks", Json::array()}}}});
    }
    return {{"parameters", params}, {"states", states}, {"anyState", any}};
}

// ---- the dungeon sequence ----

Json dungeon(Json cutsceneExtra = Json::object()) {
    Json settings = {{"Wall", "Wall"}, {"WallBroke", "WallBroke"}, {"Player", "FPSController"},
                     {"PlayerCam", "Pivot"}, {"DialogueCanvas", "Dialogue"},
                     {"Door", "Exit"}, {"Music", {"Music0", "Music1", "Music2"}}};
    // An extra setting replaces the default of the same key, so {"Player", nullptr} leaves the
    // sequence without a player while everything else stays wired.
    for (auto& [k, v] : cutsceneExtra.items()) settings[k] = v;
    Json wallController = triggerController({"Do"});
    Json seq = triggerController({"Attack", "NotAttack", "PlayerBreakWall"});
    // Order matters here: AClipCallsTheOperationsInItsOwnOrder swaps the controller through
    // objects[0] and components[1], so Sequence must stay the first object and its Animator the
    // second component.
    return Json::array({
        obj("Sequence", {{"components", {with("CutsceneDungeon", settings), with("Animator", {{"controller", seq}})}}}),
        obj("Wall"),
        obj("WallBroke", {{"active", false}, {"components", {with("Animator", {{"controller", wallController}})}}}),
        obj("Dialogue", {{"active", false}}),
        obj("Exit", {{"components", {with("LevelPortal", {{"LevelManager", 3}})}}}),
        obj("Music0", {{"active", false}}), obj("Music1", {{"active", false}}), obj("Music2", {{"active", false}}),
        obj("Controls", {{"tag", "Controls"}}),
        obj("Pivot"),
    });
}

// The dungeon scene loaded and stepped once, so that a test begins after the components' first
// frame. Extra objects are appended to the scene, and the settings override those of
// CutsceneDungeon.
struct Dungeon : Story {
    explicit Dungeon(Json extra = Json::array(), Json settings = Json::object())
        : Story({{"Dungeon", storyScene(join(dungeon(settings), extra))}}) {
        mustLoad(0);
        frames(1);
    }
    // Static because the constructor calls it while building the argument for the base class,
    // before the object itself exists. It works on its own copy of the first array.
    static Json join(Json a, const Json& b) {
        for (auto& o : b) a.push_back(o);
        return a;
    }
    CutsceneDungeon& cut() { return *at("Sequence")->getComponent<CutsceneDungeon>(); }
    Animator& animator(const char* path) { return *at(path)->getComponent<Animator>(); }
};

TEST(CutsceneDungeon, EachOperationSwitchesWhatItNames) {
    Dungeon d;
    CutsceneDungeon& c = d.cut();
    // The settings name no object for UI, so this reference can only have been filled by the
    // sequence itself during loading or the first frame.
    EXPECT_EQ(c.UI.get(), d.at("Controls")) << "the controls are found by their tag";

    c.DialogueStart();
    EXPECT_TRUE(d.shown("Dialogue"));
    c.DialogueEnd();
    EXPECT_FALSE(d.shown("Dialogue"));

    c.UIOff();
    EXPECT_FALSE(d.shown("Controls"));
    c.UIOn();
    EXPECT_TRUE(d.shown("Controls"));

    // One music object with the two member functions that switch it, so that a single loop can
    // check all three pairs.
    struct Switch {
        void (CutsceneDungeon::*on)();
        void (CutsceneDungeon::*off)();
        const char* music;
    };
    for (Switch s : {Switch{&CutsceneDungeon::MusicOn, &CutsceneDungeon::MusicOff, "Music0"},
                     Switch{&CutsceneDungeon::Music1On, &CutsceneDungeon::Music1Off, "Music1"},
                     Switch{&CutsceneDungeon::Music2On, &CutsceneDungeon::Music2Off, "Music2"}}) {
        (c.*s.on)();
        EXPECT_TRUE(d.shown(s.music));
        // Each shown() counts as 0 or 1, so a sum of 1 together with the check above means that
        // this music plays and the other two stay off. Every pass ends with its own music off,
        // which the next pass relies on.
        int shown = d.shown("Music0") + d.shown("Music1") + d.shown("Music2");
        EXPECT_EQ(shown, 1) << s.music << " alone";
        (c.*s.off)();
        EXPECT_FALSE(d.shown(s.music));
    }

    // The swap comes first because WallBroke starts inactive, and it is the animator on WallBroke
    // that BreakWall and WallBreakSpeedUp act on.
    c.SwapBreakWall();
    EXPECT_FALSE(d.shown("Wall"));
    EXPECT_TRUE(d.shown("WallBroke"));
    c.BreakWall();
    // BreakWall fires a trigger, and the animator needs a frame to take it before the state can be
    // checked.
    d.frames(1);
    EXPECT_TRUE(d.animator("WallBroke").isInState("Do"));
    c.WallBreakSpeedUp();
    d.seconds(1);
    EXPECT_FLOAT_EQ(d.animator("WallBroke").speed, 5) << "and it stays so";

    // The sequence reaches this portal through its Door setting, which names Exit. The check
    // before the call shows that LockDoor does the locking and that the door was not locked from
    // the start.
    EXPECT_FALSE(d.at("Exit")->getComponent<LevelPortal>()->Locked);
    c.LockDoor();
    EXPECT_TRUE(d.at("Exit")->getComponent<LevelPortal>()->Locked);
}

TEST(CutsceneDungeon, TheStartAndTheEndOfTheSequenceAreStored) {
    Dungeon d;
    // Recording begins before the first save, so that d.writes holds both of them.
    d.recordStore();
    d.cut().DungeonStartSave();
    EXPECT_EQ(d.store().getInt("DungeonSave"), 1);
    d.cut().DungeonEndSave();
    EXPECT_EQ(d.store().getInt("DungeonSave"), 2);
    // Both saves use one key, so the stored value only shows the latest, 2 in place of 1. The
    // recorded writes are what proves that each save was written and flushed on its own.
    EXPECT_EQ(d.writes, flushedEach({"DungeonSave", "DungeonSave"}));
}

TEST(CutsceneDungeon, AttackAndNotAttackFireTheirTriggersAndTheWallBreakRestartsFromItsBeginning) {
    Dungeon d;
    Animator& a = d.animator("Sequence");
    d.cut().Attack();
    d.frames(1);
    EXPECT_TRUE(a.isInState("Attack"));
    d.cut().NotAttack();
    d.frames(1);
    EXPECT_TRUE(a.isInState("NotAttack"));

    // No frame runs between this call and the check, so the state must be entered directly; a
    // trigger like those of Attack and NotAttack would need a frame first.
    d.cut().PlayerBreakWall();
    EXPECT_TRUE(a.isInState("PlayerBreakWall")) << "at once";
    d.seconds(1);
    // The clip lasts 2 s, so after one second the state is still running and its time is near 1.
    // That makes the fall to almost 0 after the second call visible.
    EXPECT_GT(a.stateTime(), 0.9f);
    d.cut().PlayerBreakWall();
    EXPECT_LT(a.stateTime(), 0.01f) << "played again from its beginning";
}

// The figure stands on the floor, turned and tilted; the rig takes its place 1.05 m up,
// with the look angles that keep the view.
Json figure(bool present = true) {
    // With present false the object stays in the scene but loses both its name and its tag, so a
    // search for the PlayerScene tag finds nothing. The body carries the turn of 250 degrees and
    // its camera child the tilt of 15.
    return obj(present ? "Figure" : "Nobody", {{"tag", present ? "PlayerScene" : "Untagged"},
                                               {"position", {3, 0, 4}},
                                               {"rotation", {0, 250, 0}},
                                               {"children", {obj("PlayerCameraScene", {{"rotation", {15, 0, 0}}})}}});
}

TEST(CutsceneDungeon, SwapPlayersHandsTheViewBackAtTheFigureAndTurnsTheControlsOn) {
    Dungeon d(Json::array({figure()}));
    // The component is added here so that the swap has look angles to set. The player is then
    // switched off, the condition from which SwapPlayers has to bring him back.
    d.player()->addComponent<ForCamRotate>();
    d.player()->setActive(false);
    d.cut().UIOff();

    d.cut().SwapPlayers();
    GameObject* p = d.at("FPSController");
    EXPECT_TRUE(p->activeSelf());
    // The figure stands at (3, 0, 4), so the rig must end at (3, 1.05, 4): the same spot on the
    // floor, raised by 1.05.
    Vec3 pos = p->transform().position();
    EXPECT_NEAR(pos.x, 3, 1e-4);
    EXPECT_NEAR(pos.y, 1.05, 1e-4);
    EXPECT_NEAR(pos.z, 4, 1e-4);
    EXPECT_NEAR(p->transform().eulerAngles().y, 250, 1e-2);
    const ForCamRotate* look = p->getComponent<ForCamRotate>();
    // The look component keeps the turn with its sign reversed, so a body facing 250 needs -250
    // here. The tilt of 15 goes to the pivot's local rotation instead, and _RotatingX stays at 0.
    EXPECT_NEAR(look->_RotatingY, -250, 1e-2);
    EXPECT_NEAR(look->_RotatingX, 0, 1e-2);
    EXPECT_NEAR(d.at("Pivot")->transform().localRotation().eulerAngles().x, 15, 1e-2);
    EXPECT_FALSE(d.shown("Figure/PlayerCameraScene"));
    EXPECT_TRUE(d.shown("Controls"));
    EXPECT_EQ(d.cut().PlayerScene.get(), d.at("Figure"));
}

TEST(CutsceneDungeon, WithoutAFigureOrAPlayerOnlyTheControlsComeOn) {
    struct Case {
        bool figure;
        Json settings;
    };
    // The first case has a player but no figure to take the place from, the second a figure but no
    // player to move. Either gap must cancel the whole hand-over.
    for (const Case& c : {Case{false, Json::object()}, Case{true, {{"Player", nullptr}}}}) {
        Dungeon d(Json::array({figure(c.figure)}), c.settings);
        d.player()->setActive(false);
        d.cut().UIOff();
        d.cut().SwapPlayers();
        EXPECT_FALSE(d.at("FPSController")->activeSelf()) << c.figure;
        // The player keeps x = 0; a hand-over would have moved him to the figure's x = 3. The
        // controls come on all the same, so that step must not depend on the other two.
        EXPECT_NEAR(d.at("FPSController")->transform().position().x, 0, 1e-4);
        EXPECT_TRUE(d.shown("Controls"));
    }
}

// The cutscene's clip and the dialogue's buttons reach the operations by their names.
TEST(CutsceneDungeon, AClipCallsTheOperationsInItsOwnOrder) {
    // Five events a tenth of a second apart, each naming component and method as text. Renaming
    // one of these methods therefore breaks clips without any compile error.
    Json clip = {{"length", 1},
                 {"events", {{{"time", 0.1}, {"call", "CutsceneDungeon.UIOff"}},
                             {{"time", 0.2}, {"call", "CutsceneDungeon.DungeonStartSave"}},
                             {{"time", 0.3}, {"call", "CutsceneDungeon.LockDoor"}},
                             {{"time", 0.4}, {"call", "CutsceneDungeon.DialogueStart"}},
                             {{"time", 0.5}, {"call", "CutsceneDungeon.Music1On"}}}}};
    Json seq = {{"parameters", {{"Go", "trigger"}}},
                {"states", {{{"name", "Idle"}, {"transitions", {{{"to", "Intro"}, {"when", {{{"trigger", "Go"}}}}}}}},
                            {{"name", "Intro"}, {"clip", clip}}}}};
    Json objects = dungeon();
    objects[0]["components"][1]["controller"] = seq;
    Story d({{"Dungeon", storyScene(objects)}});
    // A fatal failure inside mustLoad only leaves that helper. The macro ends the test as well, so
    // that the lines below don't run on a scene that failed to load.
    ASSERT_NO_FATAL_FAILURE(d.mustLoad(0));
    d.frames(1);
    d.at("Sequence")->getComponent<Animator>()->SetTrigger("Go");
    // By 0.35 s the events at 0.1, 0.2 and 0.3 have fired but not the one at 0.4, so the dialogue
    // is still hidden. The next 0.3 s pass both 0.4 and 0.5.
    d.seconds(0.35);
    EXPECT_FALSE(d.shown("Controls"));
    EXPECT_EQ(d.store().getInt("DungeonSave"), 1);
    EXPECT_TRUE(d.at("Exit")->getComponent<LevelPortal>()->Locked);
    EXPECT_FALSE(d.shown("Dialogue"));
    d.seconds(0.3);
    EXPECT_TRUE(d.shown("Dialogue"));
    EXPECT_TRUE(d.shown("Music1"));
}

// ---- the car in the garage ----

Json carController() {
    // "TankFill" pours for a second; "CarEscape" drives for two, then "End".
    Json drive = {{"length", 2}, {"tracks", Json::array()}};
    // Both triggers are taken only in Idle. TankFill goes back there when its clip of one second
    // ends, so a test must let the fill finish before it can see the car drive off. End has no way
    // out.
    return {{"parameters", {{"TankFill", "trigger"}, {"CarEscape", "trigger"}}},
            {"states", {{{"name", "Idle"}, {"transitions", {{{"to", "TankFill"}, {"when", {{{"trigger", "TankFill"}}}}},
                                                            {{"to", "CarEscape"}, {"when", {{{"trigger", "CarEscape"}}}}}}}},
                        {{"name", "TankFill"}, {"clip", {{"length", 1}, {"tracks", Json::array()}}},
                         {"transitions", {{{"to", "Idle"}, {"exitTime", 1}}}}},
                        {{"name", "CarEscape"}, {"clip", drive}, {"transitions", {{{"to", "End"}, {"exitTime", 1}}}}},
                        {{"name", "End"}}}}};
}

Json garage(bool cutScenes = true) {
    Json car = obj("Car", {{"components", {with("CarInGarage", {{"TankHint", "TankHint"}, {"GateHint", "GateHint"},
                                                                {"OpenGateMarker", "GateOpen"}, {"UI", "Controls"}}),
                                           with("Animator", {{"controller", carController()}})}}});
    Json objects = {car, obj("TankHint", {{"active", false}}), obj("GateHint", {{"active", false}}),
                    obj("GateOpen", {{"active", false}}), obj("Controls", {{"tag", "Controls"}})};
    // Without this object the car finds no cutscene to start after the drive. AfterCrash begins
    // inactive, so seeing it shown means that the car switched it on.
    if (cutScenes) objects.push_back(obj("CutScenes", {{"children", {obj("AfterCrash", {{"active", false}})}}}));
    return objects;
}

struct Garage : Story {
    explicit Garage(bool cutScenes = true, int canister = 0) : Story({{"Shed and Area", storyScene(garage(cutScenes))}}) {
        // The canister count is stored before the level loads, so that the inventory already has
        // it when the scene starts.
        store().setInt("Canister", canister);
        mustLoad(0);
        frames(1);
    }
    CarInGarage& car() { return *at("Car")->getComponent<CarInGarage>(); }
    Animator& animator() { return *at("Car")->getComponent<Animator>(); }
    // Puts the player's view on the car and gives it a frame to react. Until then a press does
    // nothing to the car.
    void look() {
        enter("Car");
        frames(1);
    }
};

TEST(CarInGarage, WithoutTheCanisterEachPressShowsTheTankHintAndTheFirstRoutineHidesIt) {
    Garage g;
    g.look();
    EXPECT_TRUE(g.shown("UI/InteractiveControls/ActionButton"));
    g.click();
    EXPECT_TRUE(g.shown("TankHint"));
    EXPECT_FALSE(g.car().TankFilled);
    g.seconds(3);
    g.click();
    // The second press came at 3 s, so this is 5.1 s after the first press but only 2.1 s after
    // the second. A routine that started anew with each press would still show the hint.
    g.seconds(2.1);
    EXPECT_FALSE(g.shown("TankHint")) << "the first press's routine hides the second's hint too";
    EXPECT_TRUE(g.animator().isInState("Idle"));
}

TEST(CarInGarage, TheCanisterFillsTheTankAndTheOpenGateLetsTheCarDriveOff) {
    Garage g(true, 1);
    g.look();
    g.click();
    EXPECT_TRUE(g.car().TankFilled);
    EXPECT_FALSE(g.shown("UI/InteractiveControls/ActionButton")) << "hidden though the view is still on the car";
    EXPECT_EQ(g.inventory().Canister, 1) << "the canister stays held";
    g.frames(1);
    EXPECT_TRUE(g.animator().isInState("TankFill"));

    // The action button is hidden after the fill, yet the key still reaches the car, because the
    // view has not left it.
    g.press("E");
    EXPECT_TRUE(g.shown("GateHint")) << "E still works: the gate is shut";
    // The wait outlasts the hint and also the fill's clip of one second, so the animator is back
    // in Idle and can take the CarEscape trigger below.
    g.seconds(5.2);
    EXPECT_FALSE(g.shown("GateHint"));

    // The active marker is what tells the car that the gate is open. Driving off switches it off
    // again, as checked below.
    g.at("GateOpen")->setActive(true);
    g.world().log().clear();
    g.press("E");
    EXPECT_FALSE(g.at("FPSController")->activeSelf());
    EXPECT_FALSE(g.shown("Controls"));
    EXPECT_FALSE(g.shown("GateOpen"));
    EXPECT_FALSE(g.car().Active);
    EXPECT_TRUE(g.animator().isInState("CarEscape"));
    g.press("E");
    EXPECT_TRUE(g.animator().isInState("CarEscape")) << "the car is no longer usable";
}

TEST(CarInGarage, WhileTheCarDrivesOffThePlayerIsOffEveryFrameAndAtTheEndTheAfterCrashCutsceneStarts) {
    Garage g(true, 1);
    g.look();
    g.click();
    g.seconds(1.2);
    g.at("GateOpen")->setActive(true);
    g.press("E");
    // The log is cleared after the press, so that the count covers only the 30 frames that follow:
    // one entry for each, although the player is already off.
    g.world().log().clear();
    g.frames(30);
    EXPECT_EQ(g.world().log().count("Player off"), 30);
    g.at("FPSController")->setActive(true);
    g.frames(1);
    EXPECT_FALSE(g.at("FPSController")->activeSelf()) << "kept off while it lasts";
    EXPECT_FALSE(g.shown("CutScenes/AfterCrash"));
    // With the 31 frames before it, this wait runs past the 2 s of the drive. The cutscene was
    // still hidden during the drive, so it starts only at its end.
    g.seconds(2);
    EXPECT_TRUE(g.animator().isInState("End"));
    EXPECT_TRUE(g.shown("CutScenes/AfterCrash"));
}

TEST(CarInGarage, CalledTurnsTheWatchOffAndAMissingCutSceneStopsOnlyTheEndStep) {
    // Two separate cases share the loop: with the cutscene present Called is set, and without it
    // Called stays false so that the watch runs up to the missing object.
    for (bool cutScenes : {true, false}) {
        Garage g(cutScenes, 1);
        g.car().Called = cutScenes;
        g.look();
        g.click();
        g.seconds(1.2);
        g.at("GateOpen")->setActive(true);
        g.press("E");
        g.world().log().clear();
        g.seconds(2.5);
        EXPECT_TRUE(g.animator().isInState("End"));
        // The animation reaches End in both cases, since the animator drives it alone. Called
        // stops what the car does beside it: switching the player off each frame and starting the
        // cutscene.
        if (cutScenes) {
            EXPECT_EQ(g.world().log().count("Player off"), 0);
            EXPECT_FALSE(g.shown("CutScenes/AfterCrash"));
        } else {
            EXPECT_GT(g.world().log().count("Player off"), 0);
        }
    }
}

TEST(CarInGarage, OnlyThePlayersViewMakesItUsable) {
    // The canister is held from the start, so a tank that stays empty can only be due to the view
    // not being on the car.
    Garage g(true, 1);
    g.press("E");
    EXPECT_FALSE(g.car().TankFilled);
    g.look();
    g.leave("Car");
    g.press("E");
    EXPECT_FALSE(g.car().TankFilled) << "looked away";
    EXPECT_FALSE(g.shown("UI/InteractiveControls/ActionButton"));
}

} // namespace
} // namespace vorgo::testing
