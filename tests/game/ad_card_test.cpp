#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/support/harness.h"

using namespace vorgo;
using vorgo::testing::Harness;
using Json = nlohmann::json;

namespace {

// The real menu, whose advert object carries the game's own cards.
TEST(AdCard, TheCardIsShownOnlyWhileTheAdvertCoversTheGame) {
    Harness h(Harness::ContentFolder{}, defaultContentDir());
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(2);
    GameObject* card = h.world().findPath("AdController/AdCard/Card0");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->activeSelf());

    h.ads->loadInterstitial();
    h.ads->showInterstitial();
    h.frames(1);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(h.world().findPath("AdController/AdCard/Card1")->activeSelf());

    h.ads->finish();
    h.frames(1);
    EXPECT_FALSE(card->activeSelf());

    // A language chosen since shows at the next card.
    h.store().setInt("Language", 3);
    h.ads->loadInterstitial();
    h.ads->showInterstitial();
    h.frames(1);
    EXPECT_EQ(h.world().findPath("AdController/AdCard/Card0/Title")->getComponent<Text>()->text, "Совет: прячься!");
}

} // namespace
