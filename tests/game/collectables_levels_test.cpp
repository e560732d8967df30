// The rubber ducks and the map in the game's own levels, played headless: each one taken
// with the look-at ray from where a player stands (after its puzzle where it has one),
// gone after a reload, counted in every story scene; the map opens the mine; the album
// opens from the level's own buttons and turns what it shows.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/flow/GameManager.h"
#include "game/items/CollectablesInventory.h"
#include "game/items/CollectablesItem.h"
#include "game/player/Rotation_Panel.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/story_level.h"
#include "tests/support/localised_text.h"

namespace vorgo::testing {
namespace {

// Every scene that must hold an album, including those visited only to check the count. The names
// are also compared with `Find::scene`, so both have to be spelt alike.
constexpr const char* kStoryScenes[] = {"Park", "Shed and Area", "House1Floor", "House2Floor", "Dungeon", "Mine", "Escape"};

// A story level with shortcuts to its album. The component is looked up afresh at each call,
// because entering a scene replaces the objects and a reference kept from before would dangle.
struct Album : StoryLevel {
    CollectablesInventory& album() { return *at("Album")->getComponent<CollectablesInventory>(); }
    // Calls the button directly, with no pointer and no check that it is visible, then runs a
    // frame so that what the click changed can be seen.
    void click(const std::string& path) {
        at(path)->getComponent<Button>()->click();
        frames(1);
    }
    // Standing `distance` m from the collectable along `heading`, on a floor at `floor`,
    // looking at the middle of its solid box.
    void lookAt(const std::string& path, float heading, float distance, float floor) {
        // The box's centre is in the object's own space; `transformPoint` brings in its position,
        // turn and scale, so the aim is right for items inside drawers and crates too.
        const Transform& t = at(path)->transform();
        Vec3 c = t.transformPoint(at(path)->getComponent<BoxCollider>()->center);
        float middle = c.y;
        float h = heading * kDeg2Rad;
        // Steps back from the item against the view direction (sin h, cos h): at heading 90 the
        // player stands `distance` to the smaller x side, facing it.
        Vec3 stand{c.x - std::sin(h) * distance, floor + 1.0f, c.z - std::cos(h) * distance};
        // The eye is taken at 1.6 m above the floor, and a positive pitch looks down. An item's
        // middle at 0.4 m seen from 1.2 m away gives atan2(1.2, 1.2), so 45 degrees.
        float pitch = std::atan2(floor + 1.6f - middle, distance) / kDeg2Rad;
        standAt(stand, heading, pitch);
    }
    // Slot 0 has a key with no number, the others carry theirs: slot 3 is "CollectIndex3". The
    // default -1 tells a slot never written from one stored as 0.
    int stored(int slot) { return store().getInt(slot ? "CollectIndex" + std::to_string(slot) : "CollectIndex", -1); }
};

// One collectable as the tests reach it: where it lies, which album slot it fills, and the stand
// from which the ray meets it. An empty `puzzle` means that it can be taken straight away.
struct Find {
    const char* scene;
    int slot;
    const char* path;
    float heading, distance, floor;
    std::function<void(Album&)> puzzle;  // what opens the way to it first
};

// Works something by the look-at ray: the action button must be offered before E is pressed. A
// failed assertion leaves only this function, so the callers have to check for a fatal failure
// themselves.
void useWithE(Album& a, Vec3 at, float heading, float pitch = 0) {
    a.standAt(at, heading, pitch);
    ASSERT_TRUE(a.shown("PlayerUI/InteractiveControls/ActionButton"));
    a.press("E");
}

// Holds 17 finds for an album of 23 slots. Finds of one scene must stay next to each other,
// because the taking test enters a level only when the scene name changes from one entry to the
// next.
const std::vector<Find>& finds() {
    static const std::vector<Find> list = {
        {"Park", 0, "Collectables/RubberDuck0", 90, 1.2f, 0.42f, {}},
        {"Park", 1, "Collectables/RubberDuck1", 180, 1.2f, 0.0f, {}},
        {"Park", 2, "Collectables/RubberDuck2", 0, 1.2f, 0.0f, {}},
        {"Shed and Area", 3, "Collectables/RubberDuck3", -50, 1.2f, 0.0f, {}},
        {"Shed and Area", 4, "Collectables/RubberDuck4", 0, 1.4f, 0.0f, {}},
        {"Shed and Area", 15, "Collectables/MapCollectable (1)", 0, 1.3f, 0.0f, {}},
        {"Shed and Area", 6, "Collectables/RainBarrel/RubberDuck6", -90, 1.2f, 0.0f, {}},
        // Inside a crate at the foot of the log pile: the logs break it.
        {"Shed and Area", 5, "LogPile/RubberDuck5", 180, 1.2f, 0.0f,
         [](Album& a) {
             // The crate has to exist first; otherwise its absence after the logs have rolled
             // would prove nothing.
             ASSERT_NE(a.at("LogPile/LogCrate1"), nullptr);
             useWithE(a, {15.5f, 1, -6.6f}, 180);
             // Time for the logs to roll down and break all three crates. The duck is aimed at
             // only after this.
             a.seconds(6);
             for (const char* crate : {"LogPile/LogCrate0", "LogPile/LogCrate1", "LogPile/LogCrate2"})
                 EXPECT_EQ(a.at(crate), nullptr) << crate << " broken by the logs";
         }},
        // In the dresser's drawer in the owner's room.
        {"House1Floor", 7, "Dresser/Drawer/Contents/RubberDuck7", -90, 1.3f, 0.0f,
         [](Album& a) {
             // Hidden while the drawer is shut, so the duck can't be offered before the drawer is
             // used. The 0.7 s below lets it open before the ray is aimed.
             EXPECT_FALSE(a.shown("Dresser/Drawer/Contents/RubberDuck7"));
             useWithE(a, {-5.8f, 1, 22.3f}, -90, 30);
             a.seconds(0.7);
         }},
        {"House1Floor", 8, "Collectables/RubberDuck8", 90, 1.2f, 0.0f, {}},
        // Behind the crates in the storeroom, seen from beside them.
        {"House1Floor", 9, "Collectables/RubberDuck9", -80, 1.0f, 0.0f, {}},
        {"House2Floor", 10, "Collectables/RubberDuck10", -90, 1.15f, 0.0f, {}},
        {"House2Floor", 11, "Collectables/RubberDuck11", 90, 1.3f, 0.0f, {}},
        // In the child's toy chest.
        {"House2Floor", 12, "ToyChest/Contents/RubberDuck12", 180, 1.05f, 0.0f,
         [](Album& a) {
             EXPECT_FALSE(a.shown("ToyChest/Contents/RubberDuck12"));
             useWithE(a, {6.25f, 1, 15.3f}, 180, 30);
             a.seconds(0.7);
         }},
        // One each from the later levels.
        {"Dungeon", 13, "GuardRoom/RubberDuck13", 90, 1.0f, 0.0f, {}},
        {"Mine", 17, "CavernProps/RubberDuck17", 0, 1.0f, 0.0f, {}},
        {"Escape", 20, "Hut/RubberDuck20", 180, 1.0f, 0.0f, {}},
    };
    return list;
}

// Takes all the finds in one run with one store, so what is found in Park is still there when the
// last level is counted. The second half then enters every scene again, which makes it a reload
// for each item.
TEST(CollectablesInTheLevels, EachIsTakenWithTheRayGoneAfterAReloadAndCountedInEveryStoryScene) {
    Album a;
    std::string scene;
    for (const Find& f : finds()) {
        SCOPED_TRACE(std::string(f.scene) + " slot " + std::to_string(f.slot));
        if (scene != f.scene) {
            scene = f.scene;
            // The failure check is needed because `enter` reports from inside its own call:
            // without it the test would go on in a level that didn't load.
            ASSERT_NO_FATAL_FAILURE(a.enter(scene));
            // Not every level has him, so his object is looked for first.
            if (a.at("AIThirdPersonController")) a.leaveVorgoOut();
        }
        ASSERT_NE(a.at(f.path), nullptr);
        EXPECT_EQ(a.at(f.path)->getComponent<CollectablesItem>()->ItemIndex, f.slot);
        if (f.puzzle) {
            // Stops the test if an assertion in the puzzle failed, since the item behind it would
            // then be out of reach and the failures that follow would only mislead.
            ASSERT_NO_FATAL_FAILURE(f.puzzle(a));
        }
        a.lookAt(f.path, f.heading, f.distance, f.floor);
        ASSERT_TRUE(a.shown("PlayerUI/InteractiveControls/ActionButton")) << "the ray offers it";
        a.press("E");
        EXPECT_EQ(a.stored(f.slot), 1);
        EXPECT_EQ(a.at(f.path), nullptr) << "taken away";
        EXPECT_TRUE(a.album().open()) << "the viewer opened";
        // The open album hides the controls, and the next find needs them for its action button,
        // so each round has to close it again.
        a.click("Album/Canvas/Panel/Close");
        EXPECT_FALSE(a.album().open());
        EXPECT_TRUE(a.shown("PlayerUI/Controls")) << "the controls are back";
    }
    const int total = static_cast<int>(finds().size());
    for (const char* s : kStoryScenes) {
        SCOPED_TRACE(s);
        ASSERT_NO_FATAL_FAILURE(a.enter(s));
        // The total, not the level's own share: Park holds three of the finds but must still count
        // all 17, because each album restores every slot from the store.
        EXPECT_EQ(a.album().ItemCount, total);
        for (const Find& f : finds()) {
            // Turned into a string so that the text is compared; two `const char*` would compare
            // addresses.
            if (f.scene == std::string(s)) {
                EXPECT_FALSE(a.shown(f.path)) << f.path << " stays found";
            }
        }
    }
}

TEST(CollectablesInTheLevels, EveryStorySceneHasItsAlbumListingTheSlotsThatLieThere) {
    Album a;
    for (const char* s : kStoryScenes) {
        SCOPED_TRACE(s);
        ASSERT_NO_FATAL_FAILURE(a.enter(s));
        CollectablesInventory& album = a.album();
        EXPECT_TRUE(a.at("Album")->compareTag("Inventory"));
        // Asserted, not just expected, because the loop below indexes the list by slot, up to 20.
        ASSERT_EQ(album.CollectableItems.size(), 23u);
        ASSERT_EQ(album.Collectables.size(), 23u);
        for (const Find& f : finds()) {
            GameObject* listed = album.CollectableItems[f.slot].get();
            // A slot whose item lies in another level must be null here, not missing, so that an
            // index means the same slot in every scene.
            EXPECT_EQ(listed, f.scene == std::string(s) ? a.at(f.path) : nullptr) << "slot " << f.slot;
        }
        EXPECT_TRUE(a.shown("LevelUI/AlbumButton")) << "the HUD offers the album";
        // Asks for the object's own switch, since the pause menu around it is closed and would
        // make `shown` false.
        EXPECT_TRUE(a.at("LevelUI/PauseMenu/Album")->activeSelf()) << "so does the pause menu";
    }
}

TEST(CollectablesInTheLevels, TheMapOpensTheMineAtOnceAndAfterAReloadAndTheWayLeadsIntoTheMine) {
    Album a;
    ASSERT_NO_FATAL_FAILURE(a.enter("Shed and Area"));
    a.leaveVorgoOut();
    EXPECT_TRUE(a.shown("MineEntrance/DoorsClosed"));
    EXPECT_FALSE(a.shown("MineEntrance/DoorsOpen"));
    a.lookAt("Collectables/MapCollectable (1)", 0, 1.3f, 0);
    a.press("E");
    EXPECT_EQ(a.stored(15), 1);
    EXPECT_FALSE(a.shown("MineEntrance/DoorsClosed")) << "at once";
    EXPECT_TRUE(a.shown("MineEntrance/DoorsOpen"));
    a.click("Album/Canvas/Panel/Close");

    // Entering again builds the level anew from its scene, where the doors are closed; only the
    // stored slot 15 can have them open now.
    ASSERT_NO_FATAL_FAILURE(a.enter("Shed and Area"));
    a.leaveVorgoOut();
    EXPECT_FALSE(a.shown("MineEntrance/DoorsClosed")) << "and on every later visit";
    EXPECT_TRUE(a.shown("MineEntrance/DoorsOpen"));
    EXPECT_FALSE(a.shown("Collectables/MapCollectable (1)"));

    // In front of the open doors, the way in: the portal to the Mine's first spawn point.
    Vec3 portal = a.at("MineEntrance/DoorsOpen/ToMine")->transform().position();
    // A spot 2.2 m from the portal, on the side the entrance's forward points away from. The
    // heading is that of the reversed offset: with forward along +z the player stands at -2.2 and
    // looks along heading 0, towards the portal.
    Vec3 out = a.at("MineEntrance")->transform().forward() * -2.2f;
    float heading = std::atan2(-out.x, -out.z) / kDeg2Rad;
    a.standAt({portal.x + out.x, 1, portal.z + out.z}, heading);
    ASSERT_TRUE(a.shown("PlayerUI/InteractiveControls/ActionButton"));
    a.click("PlayerUI/InteractiveControls/ActionButton");
    a.seconds(1.2);
    // An advertisement may come up on the way out of a level. If so, it has to be finished before
    // the new scene is expected; the two frames after it let the change go through.
    if (a.ads->showing) a.ads->finish();
    a.frames(2);
    EXPECT_EQ(a.scene(), "Mine");
    // The default of -1 keeps a key that was never written from passing as spawn point 0.
    EXPECT_EQ(a.store().getInt("PortalIndex", -1), 0);
}

TEST(CollectablesInTheLevels, TheLevelsButtonsOpenTheAlbumItsButtonsChooseWhatTheViewerTurns) {
    Album a;
    // Stored before the level is entered, because the album takes up its slots at load. Slot 3 is
    // the lower of the two and therefore the one first on show.
    a.store().setInt("CollectIndex3", 1);
    a.store().setInt("CollectIndex15", 1);
    ASSERT_NO_FATAL_FAILURE(a.enter("Shed and Area"));
    a.leaveVorgoOut();
    const std::string grid = "Album/Canvas/Panel/Grid/";
    a.click("LevelUI/AlbumButton");
    ASSERT_TRUE(a.album().open());
    EXPECT_FALSE(a.shown("PlayerUI/Controls"));
    EXPECT_TRUE(a.shown("Album/Viewer/Slot3")) << "the first one found is on show";
    EXPECT_FALSE(a.shown("Album/Canvas/Panel/NothingFound"));
    // Nothing of the level over the viewer (a camera, which every canvas would cover).
    auto drawn = [&](const char* canvas) { return a.at(canvas)->getComponent<Canvas>()->enabled(); };
    EXPECT_FALSE(drawn("StoryUI"));
    EXPECT_FALSE(drawn("LevelUI"));
    EXPECT_TRUE(drawn("Album/Canvas"));
    EXPECT_TRUE(a.shown(grid + "Slot3/Button"));
    EXPECT_TRUE(a.shown(grid + "Slot15/Button"));
    EXPECT_FALSE(a.shown(grid + "Slot4/Button")) << "an empty frame";

    a.click(grid + "Slot15/Button");
    EXPECT_EQ(a.album().ItemIndex, 15);
    EXPECT_TRUE(a.shown("Album/Viewer/Slot15"));
    EXPECT_TRUE(a.shown("Album/Viewer/Camera"));
    a.click(grid + "Slot3/Button");
    EXPECT_FALSE(a.shown("Album/Viewer/Slot15"));
    ASSERT_TRUE(a.shown("Album/Viewer/Slot3"));

    // It turns by itself, and the turn panel turns it at the player's hand.
    Transform& model = a.at("Album/Viewer/Slot3")->transform();
    float heading = model.eulerAngles().y;
    a.seconds(1);
    EXPECT_GT(std::fabs(model.eulerAngles().y - heading), 10.0f);
    auto* panel = a.at("Album/Canvas/Panel/TurnPan")->getComponent<Rotation_Panel>();
    Vec2 centre = a.at("Album/Canvas/Panel/TurnPan")->getComponent<RectTransform>()->screenPosition();
    // Gives each pointer event a frame of its own, so that the panel meets press, move and release
    // one after the other as it would from a real finger.
    auto finger = [&](PointerEvent::Kind kind, Vec2 at) {
        a.rt->input().beginFrame();
        a.rt->input().pointer({kind, 1, at});
        a.rt->frame(Harness::kDt);
    };
    finger(PointerEvent::Kind::Down, centre);
    ASSERT_TRUE(panel->isDragging);
    // Read again after the press: the model has been turning by itself since the last reading, and
    // that turn must not count as dragging.
    heading = model.eulerAngles().y;
    finger(PointerEvent::Kind::Move, centre + Vec2{-150, 0});
    EXPECT_GT(std::fabs(model.eulerAngles().y - heading), 30.0f) << "dragged round";
    finger(PointerEvent::Kind::Up, centre + Vec2{-150, 0});
    EXPECT_FALSE(panel->isDragging);

    a.click("Album/Canvas/Panel/Close");
    EXPECT_FALSE(a.album().open());
    EXPECT_FALSE(a.shown("Album/Viewer/Slot3"));
    EXPECT_TRUE(a.shown("PlayerUI/Controls"));
    // The canvases are checked one frame later than the controls, which are already back after the
    // click's own frame.
    a.frames(1);
    EXPECT_TRUE(drawn("StoryUI")) << "the level's canvases back";
    EXPECT_TRUE(drawn("LevelUI"));

    // From the pause menu: the game goes on with the album open.
    a.at("GameManager")->getComponent<GameManager>()->Pause();
    a.click("LevelUI/PauseMenu/Album");
    EXPECT_TRUE(a.album().open());
    EXPECT_TRUE(a.shown("Album/Viewer/Slot3")) << "the one last looked at";
    EXPECT_FALSE(a.shown("LevelUI/PauseMenu"));
    EXPECT_GT(a.world().time().timeScale, 0);
}

// The album's texts and the level's album button, in all eight languages, each fitting
// its label: the names on the 23 buttons, the title, the hint, the close control.
TEST(CollectablesInTheLevels, TheAlbumsTextsHaveEightVersionsThatFit) {
    Album a;
    ASSERT_NO_FATAL_FAILURE(a.enter("Park"));
    // Declared before the fonts loaded through it, so it is destroyed after them.
    FontLibrary library;
    auto fonts = loadUiFonts(library);
    ASSERT_TRUE(fonts) << fonts.error();
    int checked = 0;
    // The `true` takes in inactive objects as well, which is needed because the album is closed
    // after loading.
    for (Localisation* l : a.world().findComponents<Localisation>(true)) {
        const std::string path = l->gameObject().path();
        // `rfind` from position 0 tests for the prefix "Album/". The pause menu's label lies
        // outside that branch and is therefore named in full.
        if (path.rfind("Album/", 0) != 0 && path != "LevelUI/PauseMenu/Album/Label") continue;
        expectEightVersionsInTheirScripts(*l);
        expectEveryVersionFits(*l, fonts.value());
        ++checked;
    }
    // 23 slot names, four other texts in the album and the pause menu's label. A renamed path
    // would make the loop skip texts without any failure; the count catches that.
    EXPECT_EQ(checked, 23 + 4 + 1);
}

} // namespace
}  // namespace vorgo::testing
