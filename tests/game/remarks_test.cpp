// Remarks, notes and timed lines: what the player looks at and asks, what he reads, and
// the lines that speak by themselves.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/items/Chat.h"
#include "game/items/Comments.h"
#include "game/items/Hints.h"
#include "game/items/Notes.h"
#include "tests/game/story_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

const char* kButton = "UI/InteractiveControls/ActionButton";

Json line(const std::string& name, Json components = Json::array()) {
    return obj(name, {{"active", false}, {"components", components}});
}

// A car to ask about; its remark with or without a timed hint.
Json remarkScene(float hintTime) {
    Json hint = hintTime > 0 ? Json::array({with("Hints", {{"HintTime", hintTime}})}) : Json::array();
    return storyScene({obj("Car", {{"components", {with("Comments", {{"ActionButton", kButton}, {"Comment", "Remark"}})}}}),
                       line("Remark", hint)});
}

TEST(Comments, AskingShowsTheRemarkAndTheButtonStaysForAnotherAsk) {
    Story h({{"S", remarkScene(0)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown(kButton)) << "hidden until the player looks";
    h.click();
    h.press("E");
    EXPECT_FALSE(h.shown("Remark")) << "not looked at";

    h.enter("Car");
    EXPECT_TRUE(h.shown(kButton));
    h.click();
    EXPECT_TRUE(h.shown("Remark"));
    EXPECT_TRUE(h.shown(kButton));
    h.at("Car")->getComponent<Comments>()->HideComment();
    EXPECT_FALSE(h.shown("Remark"));
    h.press("E");
    EXPECT_TRUE(h.shown("Remark")) << "E asks as the button does";

    h.leave("Car");
    EXPECT_FALSE(h.shown(kButton));
}

// Each ask without a hint starts its own 5 s wait; the first one ends the remark.
TEST(Comments, WithoutATimedHintTwoAsksThreeSecondsApartEndFiveSecondsAfterTheFirst) {
    Story h({{"S", remarkScene(0)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.enter("Car");
    h.click();
    h.seconds(3);
    h.click();
    h.seconds(1.9);
    EXPECT_TRUE(h.shown("Remark"));
    h.seconds(0.2);
    EXPECT_FALSE(h.shown("Remark"));

    // Asked a third time now, it is cut short when the second ask's wait ends (t = 8).
    h.click();
    h.seconds(2.7);
    EXPECT_TRUE(h.shown("Remark"));
    h.seconds(0.4);
    EXPECT_FALSE(h.shown("Remark"));
}

TEST(Comments, WithAnEightSecondHintTwoAsksThreeSecondsApartShowElevenSeconds) {
    Story h({{"S", remarkScene(8)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.enter("Car");
    h.click();
    h.seconds(3);
    h.click();
    h.seconds(7.9);
    EXPECT_TRUE(h.shown("Remark")) << "no 5 s wait besides the hint";
    h.seconds(0.2);
    EXPECT_FALSE(h.shown("Remark"));
    EXPECT_FALSE(h.at("Remark")->getComponent<Hints>()->isOn);
}

TEST(Comments, WithoutAnActionButtonOnlyEAsks) {
    Story h({{"S", storyScene({obj("Car", {{"components", {with("Comments", {{"Comment", "Remark"}})}}}), line("Remark")})}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_TRUE(h.shown(kButton)) << "a comment without a button leaves it alone";
    h.at(kButton)->setActive(false);
    h.enter("Car");
    EXPECT_FALSE(h.shown(kButton));
    h.click();
    EXPECT_FALSE(h.shown("Remark"));
    h.press("E");
    EXPECT_TRUE(h.shown("Remark"));
}

Json noteScene(bool brick) {
    return storyScene({obj("Letter", {{"components", {with("Notes", {{"ActionButton", kButton},
                                                                     {"Note", "Panel"},
                                                                     {"brickNote", brick},
                                                                     {"BrickNote", "Brick"}})}}}),
                       line("Panel"), obj("Brick")});
}

TEST(Notes, ReadingOpensThePanelUntilItIsClosedAndABrickNoteHidesTheBrickForGood) {
    for (bool brick : {false, true}) {
        SCOPED_TRACE(brick);
        Story h({{"S", noteScene(brick)}});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.click();
        EXPECT_FALSE(h.shown("Panel")) << "not looked at";

        h.enter("Letter");
        h.click();
        EXPECT_TRUE(h.shown("Panel"));
        EXPECT_EQ(h.shown("Brick"), !brick);
        h.leave("Letter");
        h.seconds(30);
        EXPECT_TRUE(h.shown("Panel")) << "open until closed";
        h.at("Letter")->getComponent<Notes>()->HideNote();
        EXPECT_FALSE(h.shown("Panel"));

        h.enter("Letter");
        h.press("E");
        EXPECT_TRUE(h.shown("Panel"));
        EXPECT_EQ(h.shown("Brick"), !brick);
    }
}

// A trigger that speaks after 2 s, and its line that goes 4 s after it shows.
Json chatScene() {
    return storyScene({obj("Doorway", {{"components", {with("Chat", {{"TimetDelay", 2}, {"MessageObj", "Line"}})}}}),
                       line("Line", {with("Chat", {{"ThisIsMessage", true}, {"chatSpeed", 4}})})});
}

TEST(Chat, ALineShowsItsDelayAfterTheViewEntersEvenIfThePlayerWalksOnAndTheTriggerGoes) {
    Story h({{"S", chatScene()}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.enter("Doorway");
    h.leave("Doorway");
    h.seconds(1.9);
    EXPECT_FALSE(h.shown("Line"));
    h.seconds(0.2);
    EXPECT_TRUE(h.shown("Line"));
    EXPECT_EQ(h.at("Doorway"), nullptr) << "a trigger speaks once";

    // The line is a message: it goes by itself 4 s after it first showed.
    h.seconds(3.8);
    EXPECT_TRUE(h.shown("Line"));
    h.seconds(0.3);
    EXPECT_EQ(h.at("Line"), nullptr);
}

TEST(Chat, EnteredTwiceWithinItsDelayItShowsOnceAndIsGone) {
    Story h({{"S", chatScene()}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.enter("Doorway");
    h.seconds(1);
    h.leave("Doorway");
    h.enter("Doorway");
    h.seconds(1.1);
    ASSERT_TRUE(h.shown("Line"));
    EXPECT_EQ(h.at("Doorway"), nullptr);
    // Hidden again, nothing that was pending brings it back.
    h.at("Line")->setActive(false);
    h.seconds(1.5);
    EXPECT_FALSE(h.shown("Line"));
}

TEST(Chat, AMessageCountsItsLifeFromItsFirstShowingAndSpeaksWithoutGoingAtOnce) {
    // A message with a trigger volume of its own: it shows its own line and stays its time.
    Json scene = storyScene(
        {obj("Doorway", {{"components", {with("Chat", {{"MessageObj", "Line"}})}}}),
         line("Line", {with("Chat", {{"ThisIsMessage", true}, {"chatSpeed", 3}, {"TimetDelay", 1}, {"MessageObj", "Reply"}})}),
         line("Reply")});
    Story h({{"S", scene}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.seconds(10);
    ASSERT_TRUE(h.at("Line")) << "a message that never showed waits";
    h.enter("Doorway");
    h.frames(2);
    ASSERT_TRUE(h.shown("Line"));
    h.enter("Line");
    h.seconds(1.1);
    EXPECT_TRUE(h.shown("Reply"));
    EXPECT_TRUE(h.shown("Line")) << "a message is not removed when it speaks";
    h.seconds(2);
    EXPECT_EQ(h.at("Line"), nullptr);
    EXPECT_TRUE(h.shown("Reply"));
}

} // namespace
