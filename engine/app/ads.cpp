/*
 * Runs one advert card at a time: showInterstitial uses up the loaded card, and either update or
 * dismiss ends it through finish, which calls the game back.
 */
#include "engine/app/ads.h"

namespace vorgo {

void LocalAdService::initialize(std::function<void()> onComplete) {
    // Nothing to fetch: initialisation completes on the next update, as a real service would later.
    pendingInit_ = std::move(onComplete);
}

void LocalAdService::showInterstitial() {
    if (!loaded_ || showing_) return;
    // The gap runs from when the last card went up; the first card needs no wait.
    if (everShown_ && sinceLast_ < kMinGapSeconds) return;
    loaded_ = false;
    showing_ = true;
    everShown_ = true;
    shownFor_ = 0;
    sinceLast_ = 0;
    ++shown_;
}

void LocalAdService::update(float realSeconds) {
    if (pendingInit_) {
        // Emptied before the call, so a callback may call initialize again without losing the new
        // request.
        auto fn = std::move(pendingInit_);
        pendingInit_ = nullptr;
        fn();
    }
    sinceLast_ += realSeconds;
    if (!showing_) return;
    shownFor_ += realSeconds;
    if (shownFor_ >= kCardSeconds) finish();
}

void LocalAdService::dismiss() {
    if (showing_) finish();
}

void LocalAdService::finish() {
    showing_ = false;
    cardIndex_ = (cardIndex_ + 1) % cards_;
    if (onInterstitialFinished) onInterstitialFinished();
}

} // namespace vorgo
