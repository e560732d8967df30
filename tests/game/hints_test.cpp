/*
 * Checks when a hint hides its own object: StartHint starts a countdown of HintTime seconds, which
 * runs in game time and only while the object is active.
 */
#include <gtest/gtest.h>

#include "game/items/Hints.h"
#include "tests/support/harness.h"

using namespace vorgo;
using vorgo::testing::Harness;

namespace {

nlohmann::json hintScene(float hintTime) {
    return {{"objects", {{{"name", "Hint"}, {"components", {{{"type", "Hints"}, {"HintTime", hintTime}}}}}}}};
}

TEST(Hints, StartedAgainThreeSecondsLaterHidesEightSecondsAfterTheFirstStart) {
    Harness h({{"S", hintScene(5)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    GameObject* hint = h.world().findPath("Hint");
    auto* c = hint->getComponent<Hints>();
    h.frames(1);
    c->StartHint();
    h.seconds(3);
    // Starting again refills the countdown instead of adding to it: 3 s gone plus a fresh 5 s
    // hides at 8 s, where adding would give 10.
    c->StartHint();
    h.seconds(4.9);
    EXPECT_TRUE(hint->activeSelf());
    h.seconds(0.2);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(c->isOn);
    // Hiding leaves the delay full again, ready for the next start.
    EXPECT_FLOAT_EQ(c->delay, 5);
}

TEST(Hints, NeverStartedStaysAndZeroTimeHidesOnTheNextFrame) {
    Harness h({{"S", hintScene(0)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    GameObject* hint = h.world().findPath("Hint");
    // Without StartHint even a HintTime of 0 hides nothing.
    h.seconds(10);
    EXPECT_TRUE(hint->activeSelf());
    hint->getComponent<Hints>()->StartHint();
    h.frames(1);
    EXPECT_FALSE(hint->activeSelf());
}

TEST(Hints, CountdownHoldsWhileTheObjectIsOffAndWhileTimeStandsStill) {
    Harness h({{"S", hintScene(2)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    GameObject* hint = h.world().findPath("Hint");
    auto* c = hint->getComponent<Hints>();
    c->StartHint();
    h.seconds(1);
    hint->setActive(false);
    h.seconds(5);
    // Time is stopped before the object comes back on, so of the 2 s just the first has been used
    // when it starts again.
    h.world().time().timeScale = 0;
    hint->setActive(true);
    h.seconds(5);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(c->isOn);
    h.world().time().timeScale = 1;
    h.seconds(1.1);
    EXPECT_FALSE(hint->activeSelf());
}

} // namespace
