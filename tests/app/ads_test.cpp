/*
 * Drives LocalAdService with hand-fed time instead of a clock. The `Ads` struct counts the two
 * callbacks, initialises the service and loads one card; the tests then show it, dismiss it or let
 * time pass with run(). A card has to be loaded before it can show, and two showings lie two
 * minutes apart.
 */
#include <gtest/gtest.h>

#include "engine/app/ads.h"

namespace vorgo {
namespace {

struct Ads {
    LocalAdService ads;
    int initialised = 0, finished = 0;
    Ads() {
        // Both callbacks capture `this`, so an Ads must not be copied: the copy would count into
        // the original.
        ads.onInterstitialFinished = [this] { ++finished; };
        ads.initialize([this] { ++initialised; });
        ads.update(0);
        ads.loadInterstitial();
    }
    void run(float seconds) {
        // Rounding can add a slice of 0.1 s, so the tests keep clear of the exact limit: about 2.8
        // s, then at least 3.1, against 3.
        for (float t = 0; t < seconds; t += 0.1f) ads.update(0.1f);
    }
};

TEST(LocalAds, InitialisationIsReportedOnceAndACardClosesByItselfAfterThreeSeconds) {
    Ads a;
    a.ads.update(1);
    EXPECT_EQ(a.initialised, 1);
    a.ads.showInterstitial();
    EXPECT_TRUE(a.ads.isShowing());
    EXPECT_FALSE(a.ads.interstitialReady());
    a.run(2.8f);
    EXPECT_TRUE(a.ads.isShowing());
    a.run(0.3f);
    EXPECT_FALSE(a.ads.isShowing());
    EXPECT_EQ(a.finished, 1);
}

TEST(LocalAds, AClickClosesTheCardAtOnceAndTwoMinutesPassBetweenCards) {
    Ads a;
    a.ads.showInterstitial();
    a.ads.dismiss();
    EXPECT_FALSE(a.ads.isShowing());
    EXPECT_EQ(a.finished, 1);
    a.ads.dismiss(); // nothing up: nothing finishes
    EXPECT_EQ(a.finished, 1);

    a.ads.loadInterstitial();
    a.run(60);
    a.ads.showInterstitial();
    EXPECT_FALSE(a.ads.isShowing()) << "too soon after the last card";
    EXPECT_TRUE(a.ads.interstitialReady()) << "the loaded card waits for its turn";
    a.run(61);
    a.ads.showInterstitial();
    EXPECT_TRUE(a.ads.isShowing());
    EXPECT_EQ(a.ads.shownCount(), 2);
}

TEST(LocalAds, NothingShowsWithoutALoadedCard) {
    LocalAdService ads;
    ads.showInterstitial();
    EXPECT_FALSE(ads.isShowing());
}

} // namespace
} // namespace vorgo
