// The remarks, timed lines and notes of the game's own levels, as a player meets them:
// looked at and asked, read and put away, spoken on arrival; every text in its eight
// languages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/font_library.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/Localisation.h"
#include "game/player/ForCamRotate.h"
#include "tests/game/story_level.h"
#include "tests/support/localised_text.h"

namespace vorgo::testing {
namespace {


struct Level : StoryLevel {
    // Both store entries are written here, before a test calls enter(), so the scene already loads
    // with the chosen language. The default 1 is the version the diary test compares with through
    // textFor(1).
    explicit Level(int language = 1) {
        store().setInt("checkDeviceLanguage", 1);
        store().setInt("Language", language);
    }
    // Calls the Button found at the path directly, with no pointer event, then runs one frame
    // before the caller looks at the result. The object and its Button must exist, as neither
    // lookup is checked.
    void click(const std::string& path) {
        at(path)->getComponent<Button>()->click();
        frames(1);
    }
    const std::string& text(const std::string& path) { return at(path)->getComponent<Text>()->text; }
    const Localisation& versions(const std::string& path) { return *at(path)->getComponent<Localisation>(); }
    // The texts of the level's story canvas, hidden ones included.
    std::vector<Localisation*> storyTexts() {
        // Walks up from each text's own object until it meets StoryUI; the break adds a text once.
        // If the scene has no StoryUI, the walk ends at the null parent without a match and the
        // list stays empty.
        std::vector<Localisation*> out;
        GameObject* ui = at("StoryUI");
        for (Localisation* l : world().findComponents<Localisation>(true))
            for (GameObject* o = &l->gameObject(); o; o = o->parent())
                if (o == ui) {
                    out.push_back(l);
                    break;
                }
        return out;
    }
};

TEST(StoryTexts, TheDiaryInTheHallOpensWithTheActionButtonAndClosesWithItsButtonOrAKey) {
    Level level;
    // A fatal assertion inside a helper only returns from that helper, so the macro is needed to
    // end the test when the scene fails to load.
    ASSERT_NO_FATAL_FAILURE(level.enter("House1Floor"));
    level.leaveVorgoOut();
    const std::string panel = "StoryUI/Note_diary";
    ASSERT_FALSE(level.shown(panel));
    level.standAt({0.6f, 1, 14.3f}, 90, 45); // over the console by the front door
    ASSERT_TRUE(level.shown(kButton)) << "the note offers the action button";

    level.click(kButton);
    ASSERT_TRUE(level.shown(panel));
    // The first check ties the label to its language version, the second to the content: a wrong
    // text present in both places would pass the first alone.
    EXPECT_EQ(level.text(panel + "/Text"), level.versions(panel + "/Text").textFor(1));
    EXPECT_NE(level.text(panel + "/Text").find("wardrobe"), std::string::npos);
    level.seconds(10);
    EXPECT_TRUE(level.shown(panel)) << "open until closed";
    level.click(panel + "/Close");
    EXPECT_FALSE(level.shown(panel));

    // With the keyboard: E opens it, and E or Escape closes it again.
    for (const char* key : {"E", "Escape"}) {
        // Each pass starts with the panel closed, by the button before the first and by E before
        // the second, so the opening press is tested afresh.
        SCOPED_TRACE(key);
        level.press("E");
        ASSERT_TRUE(level.shown(panel));
        // E both opens and closes, so a press handled twice would shut the note again within these
        // frames.
        level.frames(5);
        ASSERT_TRUE(level.shown(panel)) << "the press that opened it did not close it";
        level.press(key);
        EXPECT_FALSE(level.shown(panel));
    }
}

TEST(StoryTexts, TheTvAnswersWithARemarkInThePlayersLanguageThatGoesByItself) {
    Level level(Localisation::kRussian);
    ASSERT_NO_FATAL_FAILURE(level.enter("House1Floor"));
    level.leaveVorgoOut();
    const std::string remark = "StoryUI/Remark_tv";
    level.standAt({-3.1f, 1, 15.0f}, 180, 20);
    ASSERT_TRUE(level.shown(kButton));
    level.click(kButton);
    ASSERT_TRUE(level.shown(remark));
    EXPECT_EQ(level.text(remark + "/Text"), level.versions(remark + "/Text").textFor(Localisation::kRussian));
    EXPECT_TRUE(level.shown(kButton)) << "it can be asked again";
    // Brackets a life of about five seconds: still there after 4.8 s, gone after 5.2 s, counted
    // from the click and its one frame.
    level.seconds(4.8);
    EXPECT_TRUE(level.shown(remark));
    level.seconds(0.4);
    EXPECT_FALSE(level.shown(remark));
}

TEST(StoryTexts, ALineSpeaksOnceWhereThePlayerArrives) {
    struct Case {
        const char* scene;
        const char* trigger;
        const char* line;
        double after; // from the load
    };
    // The shed's line waits for the wake-up to end (4.4 s) and 0.6 s more.
    for (const Case& c : {Case{"Shed and Area", "Story/WakeUpLine", "StoryUI/Line_wake_up", 5.0},
                          Case{"House1Floor", "Story/HallLine", "StoryUI/Line_house", 1.5},
                          Case{"House2Floor", "Story/LandingLine", "StoryUI/Line_stairs", 1.0}}) {
        SCOPED_TRACE(c.scene);
        Level level;
        ASSERT_NO_FATAL_FAILURE(level.enter(c.scene, false));
        level.leaveVorgoOut();
        // Makes sure the trigger exists to begin with; otherwise the nullptr check further down
        // would also pass for a trigger that was never in the scene.
        ASSERT_TRUE(level.at(c.trigger));
        // Looks 0.3 s before and 0.3 s after the expected moment. For the shed that is 4.7 s,
        // still silent, and 5.3 s, speaking.
        level.seconds(c.after - 0.3);
        EXPECT_FALSE(level.shown(c.line));
        level.seconds(0.6);
        EXPECT_TRUE(level.shown(c.line));
        EXPECT_EQ(level.at(c.trigger), nullptr) << "it speaks once";
        level.seconds(5);
        EXPECT_EQ(level.at(c.line), nullptr) << "the line goes by itself";
    }
}

TEST(StoryTexts, TheShedsLineIsOnlyForTheFirstWakingUp) {
    Level level;
    // Must be stored before enter(), so that the scene finds the wake-up already done when it
    // loads. The ten seconds below are twice the 5.0 s at which the line is due on a first waking.
    level.store().setInt("WakeUpScene", 1);
    ASSERT_NO_FATAL_FAILURE(level.enter("Shed and Area"));
    level.leaveVorgoOut();
    level.seconds(10);
    EXPECT_FALSE(level.shown("StoryUI/Line_wake_up"));
}

TEST(StoryTexts, EveryStoryTextHasEightVersionsEachInItsScriptAndFitsItsLabel) {
    FontLibrary library;
    // Loaded once and shared by the four scenes; the assertion has to come first because
    // fonts.value() is used in the loop.
    auto fonts = loadUiFonts(library);
    ASSERT_TRUE(fonts) << fonts.error();
    for (const char* scene : {"Park", "Shed and Area", "House1Floor", "House2Floor"}) {
        SCOPED_TRACE(scene);
        Level level;
        ASSERT_NO_FATAL_FAILURE(level.enter(scene));
        auto texts = level.storyTexts();
        // Without this an empty list would skip the loop below and the scene would pass with
        // nothing checked.
        ASSERT_FALSE(texts.empty());
        for (Localisation* l : texts) {
            expectEightVersionsInTheirScripts(*l);
            expectEveryVersionFits(*l, fonts.value());
        }
    }
}

} // namespace
} // namespace vorgo::testing
