// The fullscreen advert service as the game sees it, and our local back end: a
// full-screen card of the game's own (a tip or a bonus-level teaser), no network.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorgo {

class AdService {
public:
    virtual ~AdService() = default;
    // Starts initialisation; `onComplete` is called once when it is done.
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual void loadInterstitial() = 0;
    virtual bool interstitialReady() const = 0;
    // Shows a loaded interstitial; does nothing when none is ready.
    virtual void showInterstitial() = 0;
    virtual void loadBanner() = 0;
    // True while an advert covers the game.
    virtual bool isShowing() const = 0;
    // Called when an interstitial has been shown to the end.
    std::function<void()> onInterstitialFinished;
    // Real (unscaled) time passing; the game's time may stand still under a card.
    virtual void update(float /*realSeconds*/) {}
    // A click or a key while the card is up closes it.
    virtual void dismiss() {}
    // Which of the game's own cards is up (or comes next); 0 for services without cards.
    virtual int cardIndex() const { return 0; }
};

// The cards themselves (a tip, a bonus-level teaser) are content, drawn by the game
// while isShowing(); the service only says which one is up, in turn.
class LocalAdService : public AdService {
public:
    static constexpr float kCardSeconds = 3.0f;
    static constexpr float kMinGapSeconds = 120.0f; // an advert after every capture would drive players away

    explicit LocalAdService(int cards = 4) : cards_(cards > 0 ? cards : 1) {}
    void initialize(std::function<void()> onComplete) override;
    void loadInterstitial() override { loaded_ = true; }
    bool interstitialReady() const override { return loaded_; }
    void showInterstitial() override;
    void loadBanner() override {}
    bool isShowing() const override { return showing_; }
    void update(float realSeconds) override;
    void dismiss() override;

    int cardIndex() const override { return cardIndex_; }
    float shownFor() const { return shownFor_; }
    int shownCount() const { return shown_; }

private:
    void finish();

    int cards_;
    int cardIndex_ = 0;
    std::function<void()> pendingInit_;
    bool loaded_ = false, showing_ = false, everShown_ = false;
    float shownFor_ = 0, sinceLast_ = 0;
    int shown_ = 0;
};

} // namespace vorgo
