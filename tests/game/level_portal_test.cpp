/*
 * These tests run story levels built in memory and check what a portal stores, in which order, and
 * which scene follows. One scene description serves all six levels of the build, so differences
 * between the portal tests come from the scene index, the portal's settings and the calls made. A
 * test loads a scene, runs a frame so its components start, begins recording store writes, then
 * acts and advances time past the delay before a load. The closing tests cover the other ways to
 * change or restart a scene and the keys that unlock the bonus levels.
 */
#include <gtest/gtest.h>

#include "game/common/keys.h"
#include "game/flow/LevelPortal.h"
#include "game/flow/LevelRestarter.h"
#include "tests/game/story_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

const char* kButton = "UI/InteractiveControls/ActionButton";

// The settings come in by value, so the shared sound and hint can be added without touching the
// caller's data. The template named here exists only after the Portals constructor has written it.
Json portal(const std::string& name, Json settings) {
    settings["OpenSound"] = "templates/open.json";
    settings["Hint"] = "Hint";
    return obj(name, {{"position", {1, 2, 3}}, {"components", {with("LevelPortal", settings)}}});
}

Json pickup(const std::string& name, Json settings = Json::object()) {
    settings["Player"] = "FPSController";
    settings["ActionButton"] = kButton;
    return obj(name, {{"components", {with("Collectables", settings)}}});
}

// LoadPan starts inactive so that a test can see it appear, and only the first portal names it.
// Key lists LockedPortal as its door, which ties the pickup to that portal's pickedKey.
Json level() {
    return storyScene({portal("Portal", {{"LevelManager", 4}, {"PortalIndex", 2}, {"LoadPan", "LoadPan"}}),
                       portal("BonusPortal", {{"LevelManager", 3}, {"PortalIndex", 1}}),
                       portal("LockedPortal", {{"LevelManager", 1}, {"PortalIndex", 3}, {"Locked", true}}),
                       obj("Hint"), obj("LoadPan", {{"active", false}}), pickup("CrowBar"),
                       pickup("Key", {{"Door", {"LockedPortal"}}})});
}

// Scene 3 is the cannon arena, 5 the duck arena.
std::vector<std::pair<std::string, Json>> build() {
    // The order matters: a portal's LevelManager is a position in this list. Portal's 4 leads to
    // House2Floor, BonusPortal's 3 to BonusLevel and LockedPortal's 1 to House1Floor.
    return {{"Park", level()},       {"House1Floor", level()}, {"Shed and Area", level()},
            {"BonusLevel", level()}, {"House2Floor", level()}, {"BonusLevel 2", level()}};
}

struct Portals : Story {
    explicit Portals(bool debugKeys = true) : Story(build(), debugKeys) {
        content.write("templates/open.json", R"({"name": "OpenSound"})");
    }
    // Puts the view on the object before clicking and leaves it there, so a test that needs the
    // view gone must call leave itself.
    void use(const std::string& path) {
        enter(path);
        click();
    }
    LevelPortal& portal(const std::string& path) { return *at(path)->getComponent<LevelPortal>(); }
};

// Joins the groups in the order given, because the recorded writes are compared as a sequence: the
// same keys in another order fail the test.
std::vector<std::string> keysOf(std::initializer_list<std::vector<std::string>> groups) {
    std::vector<std::string> out;
    for (auto& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}
const std::vector<std::string> kItems(keys::inventory.begin(), keys::inventory.end());
const std::vector<std::string> kWorld(keys::worldSave.begin(), keys::worldSave.end());

TEST(LevelPortal, PassingStoresSpawnLevelItemsAndWorldInOrderThenLoadsTheTargetAtItsSpawnPoint) {
    Portals h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown("Hint"));
    EXPECT_FALSE(h.shown(kButton));
    // Recording starts after the load and first frame, so writes made while the scene starts do
    // not enter the comparison.
    h.recordStore();
    h.use("Portal");
    EXPECT_EQ(h.writes, flushedEach(keysOf({{"PortalIndex", "levelmanager"}, kItems, kWorld})));
    // The stored level is one below the build index: the portal's 4 is stored as 3, while the
    // scene loaded further down has index 4.
    EXPECT_EQ(h.store().getInt("levelmanager"), 3);
    EXPECT_EQ(h.store().getInt("PortalIndex"), 2);
    GameObject* sound = h.world().find("OpenSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->transform().position().z, 3, 1e-5);

    // The two waits bracket the delay: after 0.9 seconds the old scene is still there, after 1.1
    // the new one is loaded. PortalIndex 2 then puts the player at x 20.
    h.seconds(0.9);
    EXPECT_EQ(h.scene(), "Park");
    h.seconds(0.2);
    EXPECT_EQ(h.rt->scenes().currentIndex(), 4);
    EXPECT_NEAR(h.player()->transform().position().x, 20, 1e-4);
}

TEST(LevelPortal, InsideEitherBonusLevelTheItemsAreSavedButNotTheWorld) {
    // The same portal that saves the world from scene 0 is used here, so only the scene the player
    // stands in makes the difference.
    for (int bonus : {3, 5}) {
        Portals h;
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(bonus));
        h.frames(1);
        h.recordStore();
        h.use("Portal");
        EXPECT_EQ(h.writes, flushedEach(keysOf({{"PortalIndex", "levelmanager"}, kItems}))) << bonus;
    }
}

TEST(LevelPortal, TheBonusPortalLeavesTheLevelIndexAndTheWorldAlone) {
    Portals h;
    // The 5 is set before recording and differs from the 2 that a story portal with LevelManager 3
    // would store, so an unwanted write would show up in both checks.
    h.store().setInt("levelmanager", 5);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.recordStore();
    h.use("BonusPortal");
    EXPECT_EQ(h.writes, flushedEach(keysOf({{"PortalIndex"}, kItems})));
    EXPECT_NE(h.world().find("OpenSound"), nullptr);
    h.seconds(1.1);
    EXPECT_EQ(h.scene(), "BonusLevel");
    EXPECT_EQ(h.store().getInt("levelmanager"), 5); // Continue still returns to the story
    EXPECT_EQ(h.store().getInt("PortalIndex"), 1);
}

TEST(LevelPortal, ALockedPortalShowsItsHintUntilTheKeyIsPickedThenOpensSilentlyAndSavesTheWorld) {
    Portals h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(3)); // even in a bonus level the world is saved
    h.frames(1);
    h.recordStore();
    h.use("LockedPortal");
    EXPECT_TRUE(h.shown("Hint"));
    // The first click's routine ends five seconds after it began, whatever follows: 3 + 2.1 = 5.1
    // seconds, though the second click is only 2.1 seconds old. The further five seconds outlast
    // the second routine too, and still nothing is stored or loaded.
    h.seconds(3);
    h.click();          // a second routine: the first one still hides the hint
    h.seconds(2.1);
    EXPECT_FALSE(h.shown("Hint"));
    h.seconds(5);
    EXPECT_TRUE(h.writes.empty());
    EXPECT_EQ(h.scene(), "BonusLevel");

    h.leave("LockedPortal");
    h.use("Key");
    EXPECT_TRUE(h.portal("LockedPortal").pickedKey);
    h.use("LockedPortal");
    EXPECT_EQ(h.writes, flushedEach(keysOf({{"PortalIndex", "levelmanager"}, kItems, kWorld})));
    EXPECT_EQ(h.world().find("OpenSound"), nullptr);
    EXPECT_FALSE(h.shown("Hint"));
    h.seconds(1.1);
    EXPECT_EQ(h.scene(), "House1Floor");
    EXPECT_NEAR(h.player()->transform().position().x, 30, 1e-4);
}

// Both loads share one harness and so one store; the mark lives in the portal component and is
// gone once the scene is built again.
TEST(LevelPortal, TheKeyMarkIsNotStored) {
    Portals h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.use("Key");
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.portal("LockedPortal").pickedKey);
}

TEST(LevelPortal, ItemsTakenInOneSceneAreHeldInTheNext) {
    Portals h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.use("CrowBar");
    EXPECT_EQ(h.inventory().CrowBar, 1);
    h.frames(1);
    h.use("Portal");
    h.seconds(1.1);
    ASSERT_EQ(h.rt->scenes().currentIndex(), 4);
    h.frames(1);
    EXPECT_EQ(h.inventory().CrowBar, 1);
    // The target level is built from the same data and has its own CrowBar, so this shows that a
    // pickup already held is hidden there.
    EXPECT_FALSE(h.shown("CrowBar"));
}

// Calls the action directly, once before the view ever arrives and once after it has left. The
// wait is longer than the one-second load delay, so a load started by either call would be
// noticed.
TEST(LevelPortal, WithoutTheViewOnItAPortalDoesNothing) {
    Portals h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.recordStore();
    h.portal("Portal").DoSmthng();
    h.enter("Portal");
    h.leave("Portal");
    h.portal("Portal").DoSmthng();
    h.seconds(1.5);
    EXPECT_TRUE(h.writes.empty());
    EXPECT_EQ(h.scene(), "Park");
}

TEST(LevelPortal, SavePositionStaysAndBackToHausLeavesWithoutItemsOrWorld) {
    Portals h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.recordStore();
    h.portal("Portal").SavePosition();
    EXPECT_EQ(h.writes, flushedEach(keysOf({{"PortalIndex"}, kItems, kWorld})));
    h.seconds(1.5);
    EXPECT_EQ(h.scene(), "Park");

    // Clears the writes of SavePosition so the next comparison holds only those of
    // BackToHausButton, which works here without the view on the portal.
    h.writes.clear();
    h.portal("Portal").BackToHausButton();
    EXPECT_EQ(h.writes, flushedEach({"PortalIndex", "levelmanager"}));
    EXPECT_TRUE(h.shown("LoadPan"));
    EXPECT_EQ(h.world().find("OpenSound"), nullptr);
    h.seconds(1.1);
    EXPECT_EQ(h.rt->scenes().currentIndex(), 4);
}

// The build ends at index 5, so 40 names no scene. Saving comes before the load, which is why 39
// is stored although the player stays in Park.
TEST(LevelPortal, ATargetOutsideTheBuildLoadsNothingAfterSaving) {
    Portals h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.portal("Portal").LevelManager = 40;
    h.use("Portal");
    h.seconds(1.5);
    EXPECT_EQ(h.scene(), "Park");
    EXPECT_EQ(h.store().getInt("levelmanager"), 39);
}

// ---- switching and restarting ----

TEST(LevelSwitching, ActivatingALevelSwitcherGoesToTheAreaLevel) {
    // The switcher's object starts inactive, and the full second spent in House1Floor shows that
    // it does nothing until it is activated. The area level has index 2 and is stored as 1, one
    // below, as with portals.
    Story h({{"Park", storyScene()},
             {"House1Floor", storyScene({obj("Switch", {{"active", false},
                                                        {"components", {with("LevelSwitcher", {{"Manager", "GameManager"}})}}})})},
             {"Shed and Area", storyScene()}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(1));
    h.seconds(1);
    EXPECT_EQ(h.scene(), "House1Floor");
    h.at("Switch")->setActive(true);
    h.seconds(0.3);
    EXPECT_EQ(h.scene(), "Shed and Area");
    EXPECT_EQ(h.store().getInt("levelmanager"), 1);
}

TEST(LevelSwitching, ARestarterReloadsAtOnceAndALevelRestarterAfterItsDelay) {
    Story h({{"Park", storyScene({obj("Restart", {{"active", false}, {"components", {with("Restarter")}}}),
                                  obj("Later", {{"components", {with("LevelRestarter", {{"TimerDelay", 2}})}}})})}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    // A reload leaves the scene's name unchanged, so the test holds a reference to an object of
    // the old scene, which turns false when that object is destroyed.
    ObjectRef first = h.at("GameManager");
    h.at("Later")->getComponent<LevelRestarter>()->Restart();
    h.seconds(2);
    EXPECT_TRUE(first);
    h.seconds(0.2);
    EXPECT_FALSE(first); // the scene was loaded again

    // Taken again from the new scene. The second that follows shows that the reloaded level does
    // not restart by itself before Restart is activated.
    ObjectRef second = h.at("GameManager");
    h.seconds(1);
    EXPECT_TRUE(second);
    h.at("Restart")->setActive(true);
    h.seconds(0.2);
    EXPECT_FALSE(second);
}

TEST(BonusLevelSaver, ReachingABonusLevelUnlocksItAndTheBKeyLocksBothAgain) {
    // All three scenes carry the same component, so the key that appears depends on the scene it
    // runs in. The bonus levels sit at 1 and 2 here, not at 3 and 5 as in build().
    Json saver = obj("Saver", {{"components", {with("BonusLevelSaver")}}});
    struct Case {
        int scene;
        bool first, second;
    };
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        for (bool debugKeys : {true, false}) {
            Story h({{"Park", storyScene({saver})}, {"BonusLevel", storyScene({saver})}, {"BonusLevel 2", storyScene({saver})}},
                    debugKeys);
            ASSERT_NO_FATAL_FAILURE(h.mustLoad(c.scene));
            h.frames(1);
            EXPECT_EQ(h.store().hasKey("BonusLevelSave"), c.first) << c.scene;
            EXPECT_EQ(h.store().hasKey("BonusLevelSave2"), c.second) << c.scene;
            // Sets both keys whatever the scene unlocked, so that B has both to remove in each
            // case, Park included.
            h.store().setInt("BonusLevelSave", 1);
            h.store().setInt("BonusLevelSave2", 1);
            h.press("B");
            // Locking again is a developer's key: off, an accidental press keeps the unlocks.
            EXPECT_EQ(h.store().hasKey("BonusLevelSave"), !debugKeys) << c.scene;
            EXPECT_EQ(h.store().hasKey("BonusLevelSave2"), !debugKeys) << c.scene;
        }
    }
}

} // namespace
