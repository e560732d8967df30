/*
 * Plays the game manager through real scene loads: a menu and nine levels built as JSON, with
 * adverts that the test ends by hand. A test seeds the store before loading, because the manager
 * takes up its saved values then, calls the handlers behind the buttons, advances time and reads
 * back the scene, the objects and the store. Scene changes wait on a short delay in game time. An
 * advert or a pause stops that time, so a pending load goes on after the advert is finished or the
 * game resumed.
 */
#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "game/flow/GameManager.h"
#include "tests/support/harness.h"

using namespace vorgo;
using vorgo::testing::Harness;
using Json = nlohmann::json;

namespace {

// Keys in extra are written after the name, so a "name" in extra would win.
Json obj(const std::string& name, Json extra = Json::object()) {
    Json o = {{"name", name}};
    for (auto& [k, v] : extra.items()) o[k] = v;
    return o;
}

// A menu like the real one, reduced to what the game manager touches.
Json menuScene() {
    return {{"objects",
             {obj("GameManager", {{"tag", "GameManager"},
                                  {"components",
                                   {{{"type", "GameManager"},
                                     {"Loading", "UI/Loading"},
                                     {"ContinueButton", "UI/Continue"},
                                     {"newGamePanel", "UI/NewGamePanel"},
                                     {"pauseMenu", "UI/AdCover"},
                                     {"BonusLevelPanLocks", {"UI/Lock1", "UI/Lock2", "UI/LockedHint"}}}}}}),
              obj("AdController", {{"tag", "AdController"},
                                   {"components",
                                    {{{"type", "AdsController"}, {"interstitial", "AdController"}}, {{"type", "InterstitialAd"}}}}}),
              obj("UI", {{"children",
                          {obj("Loading", {{"active", false}}), obj("Continue"), obj("NewGamePanel", {{"active", false}}),
                           obj("Lock1"), obj("Lock2"), obj("LockedHint", {{"active", false}}),
                           obj("AdCover", {{"active", false}})}}})}}};
}

Json levelScene(int spawnPoints, bool pauseMenu = true) {
    Json spawns = Json::array(), list = Json::array();
    for (int i = 0; i < spawnPoints; ++i) {
        std::string n = "Spawn" + std::to_string(i);
        // Spawn0 stands at x 10 with heading 0, Spawn1 at x 20 with heading 90. None shares the
        // player's own start at x 0, so the player's position tells which point was used.
        spawns.push_back(obj(n, {{"position", {10.0 * (i + 1), 1, 0}}, {"rotation", {0, 90.0 * i, 0}}}));
        // The order of this list is what a stored PortalIndex counts in, from 0.
        list.push_back(n);
    }
    Json gm = {{"type", "GameManager"}, {"SpawnPoint", list}, {"Loading", "Loading"}};
    if (pauseMenu) gm["pauseMenu"] = "PauseMenu";
    Json objects = {obj("GameManager", {{"tag", "GameManager"}, {"components", {gm}}}),
                    obj("AdController", {{"tag", "AdController"},
                                         {"components", {{{"type", "AdsController"}, {"interstitial", "AdController"}},
                                                         {{"type", "InterstitialAd"}}}}}),
                    obj("PauseMenu", {{"active", false}}), obj("Loading", {{"active", false}}),
                    obj("FPSController", {{"tag", "Player"}, {"position", {0, 1, 0}}})};
    for (auto& s : spawns) objects.push_back(s);
    return {{"objects", objects}};
}

// Menu, then nine levels; index 8 is the cannon arena and 9 the duck arena, as in the game.
std::vector<std::pair<std::string, Json>> build() {
    // The position in this vector is the scene index: the menu is 0, Park 1, Level2 to Level7 are
    // 2 to 7. Inserting a scene shifts the indexes the tests load and expect. Park alone has two
    // spawn points, which the spawn test relies on.
    std::vector<std::pair<std::string, Json>> b = {{"MenuUpd1", menuScene()}, {"Park", levelScene(2)}};
    for (int i = 2; i < 8; ++i) b.push_back({"Level" + std::to_string(i), levelScene(1)});
    b.push_back({"BonusLevel", levelScene(1)});
    b.push_back({"BonusLevel 2", levelScene(1)});
    return b;
}

// Ask again after each scene load: the load replaces the manager, so a pointer kept from before
// must not be dereferenced. The result is null when the scene has no object with the tag.
GameManager* manager(Harness& h) {
    GameObject* o = h.world().findWithTag("GameManager");
    return o ? o->getComponent<GameManager>() : nullptr;
}

TEST(GameManagerMenu, FirstLaunchHidesContinueAndNewGameStartsAtOnce) {
    Harness h(build());
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.world().findPath("UI/Continue")->activeSelf());
    // A setting that has nothing to do with progress; its loss shows that the whole store is
    // wiped.
    h.store().setInt("Language", 3);
    manager(h)->newGame();
    EXPECT_FALSE(h.world().findPath("UI/NewGamePanel")->activeSelf());
    EXPECT_TRUE(h.world().findPath("UI/Loading")->activeSelf());
    EXPECT_FALSE(h.store().hasKey("Language")); // the wipe takes everything
    // The flag has to be written after the wipe, or it would be lost with the rest and the next
    // launch would look like the first.
    EXPECT_EQ(h.store().getInt("newGameStarted"), 1);
    // Brackets the delay: still in the menu 0.2 s after the call, in Park by 0.3 s.
    h.seconds(0.2);
    EXPECT_EQ(h.scene(), "MenuUpd1");
    h.seconds(0.1);
    EXPECT_EQ(h.scene(), "Park");
}

TEST(GameManagerMenu, SecondNewGameAsksFirstAndNoOnlyClosesThePanel) {
    Harness h(build());
    // This flag makes the launch count as a later one: Continue is shown and newGame opens the
    // panel instead of starting.
    h.store().setInt("newGameStarted", 1);
    h.store().setInt("levelmanager", 4);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_TRUE(h.world().findPath("UI/Continue")->activeSelf());
    GameManager* gm = manager(h);
    gm->newGame();
    EXPECT_TRUE(h.world().findPath("UI/NewGamePanel")->activeSelf());
    gm->newGameNo();
    // A full second is well beyond the 0.3 s a new game needs, so staying in the menu shows that
    // no load is pending.
    h.seconds(1);
    EXPECT_FALSE(h.world().findPath("UI/NewGamePanel")->activeSelf());
    EXPECT_EQ(h.scene(), "MenuUpd1");
    EXPECT_EQ(h.store().getInt("levelmanager"), 4);

    // No scene was loaded since gm was fetched, so the pointer still holds.
    gm->newGame();
    gm->newGameYes();
    h.seconds(0.3);
    EXPECT_EQ(h.scene(), "Park");
    EXPECT_FALSE(h.store().hasKey("levelmanager"));
}

TEST(GameManagerMenu, ContinueWithLevelFiveShowsAnAdvertAndLoadsOnlyAfterItClosed) {
    Harness h(build());
    h.store().setInt("newGameStarted", 1);
    // Saved level n is scene n + 1, as the menu takes index 0: 5 leads to scene 6.
    h.store().setInt("levelmanager", 5);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(2);
    ASSERT_TRUE(h.ads->ready);
    manager(h)->clickStart();
    EXPECT_EQ(h.ads->shows, 1);
    // Two seconds of frames pass, but at time scale 0 the delay before the load makes no headway.
    h.seconds(2);
    EXPECT_EQ(h.scene(), "MenuUpd1"); // time stands still under the advert
    EXPECT_EQ(h.world().time().timeScale, 0);
    h.ads->finish();
    // The delay starts to run once the advert has closed: not over after 0.05 s, over after 0.15
    // s.
    h.seconds(0.05);
    EXPECT_EQ(h.scene(), "MenuUpd1");
    h.seconds(0.1);
    EXPECT_EQ(h.rt->scenes().currentIndex(), 6);
    EXPECT_EQ(h.ads->loads, 2); // the next advert is loaded once one has run to the end
}

TEST(GameManagerMenu, ContinueIntoTheFirstSceneAsksForNoAdvertAndBadIndexLoadsNothing) {
    // 0 means scene 1, Park. With ten scenes, 19 lies past the end and -1 below the range of saved
    // levels. Of the three, 19 alone is positive and asks for an advert.
    for (int L : {0, 19, -1}) {
        Harness h(build());
        h.store().setInt("levelmanager", L);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(2);
        manager(h)->clickStart();
        h.seconds(0.5);
        EXPECT_EQ(h.ads->shows, L > 0 ? 1 : 0) << L;
        EXPECT_EQ(h.scene(), L == 0 ? "Park" : "MenuUpd1") << L;
        if (L != 0) {
            // Loading is off in the scene data, so finding it on also shows that the menu was not
            // loaded afresh.
            EXPECT_TRUE(h.world().findPath("UI/Loading")->activeSelf());
        }
    }
}

TEST(GameManagerMenu, TheLKeyWipesTheStoreButContinueStillLoadsTheHeldLevel) {
    Harness h(build());
    h.store().setInt("levelmanager", 2);
    h.store().setInt("newGameStarted", 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.press("L");
    EXPECT_TRUE(h.store().entries().empty());
    // The manager still holds the 2 it took up at load, though the store is empty now, and so goes
    // to scene 3.
    manager(h)->clickStart();
    // Finish the advert before advancing time, since the delay stands still while it shows.
    h.ads->finish();
    h.seconds(0.3);
    EXPECT_EQ(h.rt->scenes().currentIndex(), 3);
}

TEST(GameManagerMenu, WithoutDebugKeysTheLKeyKeepsTheProgress) {
    // The harness flag is the difference that matters from the test above: the same key press must
    // now leave the store alone.
    Harness h(build(), /*debugKeys=*/false);
    h.store().setInt("levelmanager", 2);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.press("L");
    EXPECT_EQ(h.store().getInt("levelmanager"), 2);
}

TEST(GameManagerMenu, ALockedBonusLevelShowsTheHintAndAnUnlockedOneLoads) {
    Harness h(build());
    // Unlocks the second bonus level alone, so Lock2 goes off while Lock1 stays. The third entry
    // of the manager's lock list is the hint, not a lock.
    h.store().setInt("BonusLevelSave2", 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_TRUE(h.world().findPath("UI/Lock1")->activeSelf());
    EXPECT_FALSE(h.world().findPath("UI/Lock2")->activeSelf());
    manager(h)->StartBonusLevel1();
    EXPECT_TRUE(h.world().findPath("UI/LockedHint")->activeSelf());
    h.seconds(0.5);
    EXPECT_EQ(h.scene(), "MenuUpd1");
    // The unlocked level goes through an advert and the delay like Continue does.
    manager(h)->StartBonusLevel2();
    h.ads->finish();
    h.seconds(0.3);
    EXPECT_EQ(h.scene(), "BonusLevel 2");
}

TEST(GameManagerLevel, SpawnIndexPicksTheSpawnPointAndOutsideTheListTheFirst) {
    struct Case { int portal; float x; float heading; };
    // Park has two points: 1 picks Spawn1 at x 20, heading 90; 3 is past the end and -1 below it,
    // so both fall back to Spawn0 at x 10, heading 0.
    for (Case c : {Case{1, 20, 90}, Case{3, 10, 0}, Case{-1, 10, 0}}) {
        Harness h(build());
        h.store().setInt("PortalIndex", c.portal);
        // The player is checked without running a frame, so the placement has to be complete when
        // the load returns.
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(1));
        GameObject* player = h.world().findWithTag("Player");
        EXPECT_NEAR(player->transform().position().x, c.x, 1e-4) << c.portal;
        EXPECT_NEAR(player->transform().eulerAngles().y, c.heading, 1e-2) << c.portal;
        EXPECT_TRUE(player->activeSelf());
    }
}

TEST(GameManagerLevel, APausedGameHoldsRoutinesAndResumeLetsThemFinish) {
    Harness h(build());
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(1));
    h.frames(1);
    GameManager* gm = manager(h);
    // Restart queues a delayed load behind an advert. Ending the advert lets time run, and Pause
    // stops it again before a frame has used up the delay.
    gm->Restart();
    h.ads->finish();
    gm->Pause();
    h.seconds(2);
    EXPECT_EQ(h.world().time().timeScale, 0);
    EXPECT_TRUE(h.world().findPath("PauseMenu")->activeSelf());
    EXPECT_EQ(h.world().findWithTag("GameManager")->getComponent<GameManager>(), gm); // not reloaded
    gm->Resume();
    EXPECT_FALSE(h.world().findPath("PauseMenu")->activeSelf());
    h.seconds(0.2);
    // gm serves as a bare address here; its object went with the old scene.
    EXPECT_NE(manager(h), gm); // the scene was loaded again
    EXPECT_EQ(h.scene(), "Park");
}

TEST(GameManagerLevel, AnAdvertFinishingWhilePausedKeepsThePauseMenu) {
    Harness h(build());
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(1));
    h.frames(2);
    GameManager* gm = manager(h);
    // In a level the advert's cover and the pause menu are one object, the manager's pauseMenu.
    // Once Pause was called, the end of the advert may neither hide it nor restart time.
    gm->ShowAd();
    h.frames(1);
    EXPECT_TRUE(h.world().findPath("PauseMenu")->activeSelf());
    gm->Pause();
    h.ads->finish();
    h.frames(5);
    EXPECT_TRUE(h.world().findPath("PauseMenu")->activeSelf());
    EXPECT_EQ(h.world().time().timeScale, 0);
}

TEST(GameManagerLevel, InTheDuckArenaOnlyPauseResumeAndToMenuTouchTime) {
    Harness h(build());
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(9));
    // Stands for slow motion set by something else; the manager's own frames must not put it back
    // to 1.
    h.world().time().timeScale = 0.3f;
    h.frames(3);
    EXPECT_FLOAT_EQ(h.world().time().timeScale, 0.3f);
    // Time is back to 1 at once, before the menu loads in the next frame, so the menu does not
    // inherit the slow motion.
    manager(h)->ToMenu();
    EXPECT_FLOAT_EQ(h.world().time().timeScale, 1);
    h.frames(1);
    EXPECT_EQ(h.scene(), "MenuUpd1");
}

TEST(GameManagerLevel, StoryStepsKeepTheLevelIndex) {
    Harness h(build());
    h.store().setInt("levelmanager", 0);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(1));
    h.frames(1);
    GameManager* gm = manager(h);
    // Set on this manager alone. The next scene brings a new one without it, which is why "Ad
    // Here" appears in the log after the second step.
    gm->noAd = true;
    gm->nextLevel();
    h.seconds(0.2);
    EXPECT_EQ(h.rt->scenes().currentIndex(), 2);
    // The store keeps the scene index less one: scene 2 is saved as 1, scene 3 as 2.
    EXPECT_EQ(h.store().getInt("levelmanager"), 1);
    EXPECT_FALSE(h.world().log().contains("Ad Here"));

    manager(h)->nextLevel();
    h.seconds(0.2);
    EXPECT_TRUE(h.world().log().contains("Ad Here"));
    EXPECT_EQ(h.store().getInt("levelmanager"), 2);

    // Resets the saved level and shows an advert, yet stays in scene 3 even after the advert has
    // closed.
    manager(h)->LevelRestore();
    EXPECT_EQ(h.store().getInt("levelmanager"), 0);
    EXPECT_TRUE(h.ads->showing);
    h.ads->finish();
    h.seconds(0.2);
    EXPECT_EQ(h.rt->scenes().currentIndex(), 3); // no scene change

    manager(h)->AreaLevel();
    h.seconds(0.2);
    EXPECT_EQ(h.rt->scenes().currentIndex(), 2);
    EXPECT_EQ(h.store().getInt("levelmanager"), 1);
}

TEST(GameManagerLevel, TheAdvertObjectSurvivesLoadsAndStaysOne) {
    Harness h(build());
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    // Each scene brings an advert object of its own. The reference turns false if the first is
    // destroyed, so it can be followed through the loads of Park and of the menu again.
    ObjectRef first = h.world().findWithTag("AdController");
    manager(h)->newGame();
    h.seconds(0.5);
    manager(h)->ToMenu();
    h.frames(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(h.world().findAllWithTag("AdController").size(), 1u);
    EXPECT_EQ(h.world().findWithTag("AdController"), first.get());
}

} // namespace
