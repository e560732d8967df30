// The in-level interface of the game's own scenes: the pause button and menu, the
// loading panel, the lose panel and the hints, as a player meets them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/font_library.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/GameManager.h"
#include "game/flow/Localisation.h"
#include "game/items/Hints.h"
#include "game/player/ForCamRotate.h"
#include "tests/support/harness.h"
#include "tests/support/localised_text.h"

namespace vorgo::testing {
namespace {

// Root object of the level interface; the paths given to at, shown and tap are relative to it, so
// "PauseButton" means "LevelUI/PauseButton".
constexpr const char* kHud = "LevelUI";

// Runs on the default content folder instead of scenes made by the test, so renaming an interface
// object in the content breaks the paths used below.
struct RealLevel : Harness {
    RealLevel() : Harness(ContentFolder{}, defaultContentDir()) {}

    // Takes a scene name where the harness takes an index, and adds one frame so that components
    // have started before a test looks at them. A fatal assertion leaves only this function, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void mustLoad(const std::string& scene) {
        int index = rt->scenes().indexOf(scene);
        ASSERT_GE(index, 0) << scene;
        ASSERT_NO_FATAL_FAILURE(Harness::mustLoad(index));
        frames(1);
    }
    GameObject* at(const std::string& path) { return world().findPath(std::string(kHud) + "/" + path); }
    // An element that is active itself but sits in a closed panel counts as hidden, and so does a
    // path that finds nothing.
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // Looked up on each call because a load replaces the manager. A reference kept from before a
    // reload must not be used after it.
    GameManager& manager() { return *world().findWithTag("GameManager")->getComponent<GameManager>(); }
    float timeScale() { return world().time().timeScale; }

    // Gives the middle of the element's screen rectangle: x 100 with width 40 gives 120. The
    // element must exist and have a RectTransform.
    Vec2 centreOf(const std::string& path) {
        RectTransform::Rect r = at(path)->getComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A finger down and up on the element, one frame each, as a player taps it.
    void tap(const std::string& path) {
        ASSERT_TRUE(at(path)) << path;
        // The point is taken once, before the finger goes down, so the release lands on the same
        // spot even if the press changes the layout.
        Vec2 p = centreOf(path);
        for (auto kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Up}) {
            rt->input().beginFrame();
            rt->input().pointer({kind, 1, p});
            rt->frame(kDt);
        }
    }
    // The texts of the level's interface, hidden ones included.
    std::vector<Localisation*> texts() {
        // Searches the whole scene and climbs from each text through its parents, keeping it when
        // the interface root is met. The break follows the one match, and without a root the
        // result is empty.
        std::vector<Localisation*> out;
        GameObject* hud = world().findPath(kHud);
        for (Localisation* l : world().findComponents<Localisation>(true))
            for (GameObject* o = &l->gameObject(); o; o = o->parent())
                if (o == hud) {
                    out.push_back(l);
                    break;
                }
        return out;
    }
    void showEveryPanel() {
        for (const char* p : {"PauseMenu", "SettingsPanel", "Loading", "LosePanel", "Hints/Locked", "Hints/HandHurts"})
            at(p)->setActive(true);
        // The frame lets components in the panels just opened start before their texts are read.
        frames(1);
    }
};

// Takes the list from the build and drops the main menu, so a level added to the build is tested
// without a change here.
std::vector<std::string> levelScenes(RealLevel& l) {
    std::vector<std::string> out;
    for (const std::string& s : l.rt->scenes().scenes())
        if (s != "MenuUpd1") out.push_back(s);
    return out;
}

TEST(LevelUi, EveryLevelPausesFromItsPauseButtonAndResumes) {
    RealLevel level;
    auto scenes = levelScenes(level);
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        ASSERT_NO_FATAL_FAILURE(level.mustLoad(scene));
        GameManager& gm = level.manager();
        EXPECT_EQ(gm.pauseMenu.get(), level.at("PauseMenu"));
        EXPECT_EQ(gm.Loading.get(), level.at("Loading"));
        EXPECT_TRUE(level.shown("PauseButton"));
        EXPECT_FALSE(level.shown("PauseMenu"));
        EXPECT_FALSE(level.shown("Loading"));
        EXPECT_FLOAT_EQ(level.timeScale(), 1);

        // Measured while the button is uncovered. The same point is tested again with the menu
        // open, where the hit must be the menu itself and not the button beneath it.
        Vec2 pauseSpot = level.centreOf("PauseButton");
        level.tap("PauseButton");
        EXPECT_TRUE(gm.paused);
        EXPECT_FLOAT_EQ(level.timeScale(), 0);
        EXPECT_TRUE(level.shown("PauseMenu"));
        level.frames(30);
        EXPECT_TRUE(gm.paused) << "the game manager leaves an open pause menu alone";
        EXPECT_FLOAT_EQ(level.timeScale(), 0);
        EXPECT_EQ(level.rt->ui().hitTest(pauseSpot), level.at("PauseMenu")) << "the dimmed menu covers the level's controls";

        level.tap("PauseMenu/Resume");
        EXPECT_FALSE(gm.paused);
        EXPECT_FLOAT_EQ(level.timeScale(), 1);
        EXPECT_FALSE(level.shown("PauseMenu"));
        EXPECT_TRUE(level.shown("PauseButton"));
        level.frames(5);
        EXPECT_FLOAT_EQ(level.timeScale(), 1);
    }
}

// Every level has the look sensitivity in its pause menu's settings: the slider starts at
// the stored "looksens", the rig's look turns at it (mouse and touch go through the same
// look), and a change made there is stored when the panel closes and used at once.
TEST(LevelUi, EveryLevelSetsTheLookSensitivityInItsPauseMenuAndStoresIt) {
    RealLevel level;
    for (const std::string& scene : levelScenes(level)) {
        SCOPED_TRACE(scene);
        // Stored before the load, because the slider takes its value as the level starts. It is
        // set again for each scene since the pass before left 80 in the store.
        level.store().setFloat("looksens", 55);
        level.store().setInt("WakeUpScene", 1); // the shed's rig is free at once
        ASSERT_NO_FATAL_FAILURE(level.mustLoad(scene));
        GameManager& gm = level.manager();
        ASSERT_EQ(gm.SensSlider.get(), level.at("SettingsPanel/SensSlider"));
        Slider* slider = level.at("SettingsPanel/SensSlider")->getComponent<Slider>();
        EXPECT_FLOAT_EQ(slider->value, 55) << "restored";
        // A level may have no such component, so the look is checked only where one is found; the
        // slider and the store are checked in each level.
        ForCamRotate* look = level.world().findComponent<ForCamRotate>();
        if (look) {
            level.frames(1);
            EXPECT_FLOAT_EQ(look->_mouseSensivity, 55) << "the rig's look reads it";
        }

        level.tap("PauseButton");
        level.tap("PauseMenu/Settings");
        ASSERT_TRUE(level.shown("SettingsPanel"));
        // Sets the value directly instead of dragging the handle; the frame after it lets the
        // label follow. The store is read only after Back has closed the panel, which is when the
        // change must be saved.
        slider->value = 80;
        level.frames(1);
        EXPECT_EQ(level.at("SettingsPanel/SensValue")->getComponent<Text>()->text, "80");
        level.tap("SettingsPanel/Back");
        EXPECT_FALSE(level.shown("SettingsPanel"));
        EXPECT_FLOAT_EQ(level.store().getFloat("looksens"), 80);
        if (look) {
            EXPECT_FLOAT_EQ(look->_mouseSensivity, 80) << "used at once";
        }
        level.tap("PauseMenu/Resume");
    }
}

TEST(LevelUi, RestartFromThePauseMenuReloadsTheLevel) {
    RealLevel level;
    ASSERT_NO_FATAL_FAILURE(level.mustLoad("Park"));
    level.tap("PauseButton");
    ASSERT_TRUE(level.manager().paused);
    // A marker that belongs to this run of the scene and not to its content. The restarted scene
    // is also called Park, so only the marker's absence proves the reload.
    level.world().createObject("LeftFromBefore");

    level.tap("PauseMenu/Restart");
    EXPECT_TRUE(level.shown("Loading"));
    level.seconds(0.5);
    EXPECT_EQ(level.scene(), "Park");
    EXPECT_EQ(level.world().findPath("LeftFromBefore"), nullptr) << "the scene was loaded again";
    // Asks for the manager again, since the one that was paused went with the old scene. Pause and
    // stopped time must not carry over into the new one.
    EXPECT_FALSE(level.manager().paused);
    EXPECT_FLOAT_EQ(level.timeScale(), 1);
    EXPECT_FALSE(level.shown("Loading"));
    EXPECT_FALSE(level.shown("PauseMenu"));
}

TEST(LevelUi, ToMenuFromThePauseMenuLoadsTheMainMenuWithTimeRunning) {
    RealLevel level;
    ASSERT_NO_FATAL_FAILURE(level.mustLoad("Park"));
    level.tap("PauseButton");
    level.tap("PauseMenu/ToMenu");
    level.frames(1);
    EXPECT_EQ(level.scene(), "MenuUpd1");
    // The pause had set the time scale to 0; if that lasted through the load, the menu would start
    // with its time stopped.
    EXPECT_FLOAT_EQ(level.timeScale(), 1);
}

TEST(LevelUi, TheLosePanelLeadsToARestartOrTheMenu) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"LosePanel/Restart", "BonusLevel"}, Case{"LosePanel/ToMenu", "MenuUpd1"}}) {
        SCOPED_TRACE(c.button);
        RealLevel level;
        ASSERT_NO_FATAL_FAILURE(level.mustLoad("BonusLevel"));
        level.world().createObject("LeftFromBefore");
        // Opens the panel directly, without playing to a loss, so only its buttons are tested
        // here.
        level.at("LosePanel")->setActive(true);
        level.tap(c.button);
        level.seconds(0.5);
        // A restart asks for an advert on the way; it holds the reload until it ends.
        if (level.ads->showing) level.ads->finish();
        // Gives a reload that waited for the advert time to happen. The first half second is not
        // enough for it when an advert is showing.
        level.seconds(0.5);
        EXPECT_EQ(level.scene(), c.scene);
        EXPECT_EQ(level.world().findPath("LeftFromBefore"), nullptr);
    }
}

TEST(LevelUi, AHintOfTheHudHidesFiveSecondsOfPlayAfterItStartsAndHoldsWhilePaused) {
    for (const char* hint : {"Hints/Locked", "Hints/HandHurts"}) {
        SCOPED_TRACE(hint);
        RealLevel level;
        ASSERT_NO_FATAL_FAILURE(level.mustLoad("Park"));
        ASSERT_FALSE(level.shown(hint)) << "hints wait for their caller";
        // The caller both shows the hint and starts its timer; StartHint is what begins the five
        // seconds.
        level.at(hint)->setActive(true);
        level.at(hint)->getComponent<Hints>()->StartHint();
        level.seconds(3);
        level.tap("PauseButton");
        // Ten seconds of pause would outlast the hint if they counted. Only play does: 3 + 1.9 =
        // 4.9 seconds leaves it visible, and 0.2 more makes 5.1 and hides it.
        level.seconds(10);
        EXPECT_TRUE(level.shown(hint));
        level.tap("PauseMenu/Resume");
        level.seconds(1.9);
        EXPECT_TRUE(level.shown(hint));
        level.seconds(0.2);
        EXPECT_FALSE(level.shown(hint));
    }
}

// The advert object comes from the menu and stays; in a level the pause menu covers an
// advert and holds time, except in the duck arena, which keeps its own time.
TEST(LevelUi, ThePauseMenuCoversAnAdvertInEveryLevelButTheDuckArena) {
    for (const char* scene : {"Park", "BonusLevel", "BonusLevel 2"}) {
        SCOPED_TRACE(scene);
        RealLevel level;
        // The menu has to be loaded first, since the object that shows adverts is created there
        // and carried into the level.
        ASSERT_NO_FATAL_FAILURE(level.mustLoad("MenuUpd1"));
        ASSERT_NO_FATAL_FAILURE(level.mustLoad(scene));
        bool covers = std::string(scene) != "BonusLevel 2";
        level.manager().ShowAd();
        ASSERT_TRUE(level.ads->showing);
        level.frames(1);
        EXPECT_EQ(level.shown("PauseMenu"), covers);
        EXPECT_FLOAT_EQ(level.timeScale(), covers ? 0 : 1);
        // An advert shows the pause menu and holds time without setting paused, so the flag tells
        // a player's own pause from an advert's. When the advert finishes, the menu closes and
        // time runs without a tap on Resume.
        EXPECT_FALSE(level.manager().paused);
        level.ads->finish();
        level.frames(1);
        EXPECT_FALSE(level.shown("PauseMenu"));
        EXPECT_FLOAT_EQ(level.timeScale(), 1);
    }
}

TEST(LevelUi, EveryTextHasEightVersionsEachInItsScriptAndFitsItsLabel) {
    RealLevel level;
    ASSERT_NO_FATAL_FAILURE(level.mustLoad("Park"));
    FontLibrary library;
    auto fonts = loadUiFonts(library);
    ASSERT_TRUE(fonts) << fonts.error();
    auto texts = level.texts();
    ASSERT_FALSE(texts.empty());
    // The list includes texts in closed panels, so each translation is checked without opening
    // anything.
    for (Localisation* l : texts) {
        expectEightVersionsInTheirScripts(*l);
        expectEveryVersionFits(*l, fonts.value());
    }
}

TEST(LevelUi, TextsShowTheStoredLanguageOnceTheirPanelOpens) {
    // Languages are numbered from 1, so the loop includes kLanguages itself. Each gets a fresh
    // level with its number stored before the scene loads.
    for (int n = 1; n <= Localisation::kLanguages; ++n) {
        SCOPED_TRACE(n);
        RealLevel level;
        level.store().setInt("checkDeviceLanguage", 1);
        level.store().setInt("Language", n);
        ASSERT_NO_FATAL_FAILURE(level.mustLoad("Park"));
        level.showEveryPanel();
        for (Localisation* l : level.texts()) {
            // A text starts only once its panel has been open. A failure here, with the path
            // printed, can mean that a panel is missing from the list in showEveryPanel.
            EXPECT_TRUE(l->started()) << l->gameObject().path();
            EXPECT_EQ(l->gameObject().getComponent<Text>()->text, l->textFor(n)) << l->gameObject().path();
        }
    }
}

} // namespace
} // namespace vorgo::testing
