#include "game/flow/InterstitialAd.h"

#include "engine/app/ads.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void InterstitialAd::LoadAd() {
    AdService* ads = world().services().ads;
    if (!ads) return;
    // The next advert is loaded as soon as one has been watched, so ShowAd has one ready.
    ads->onInterstitialFinished = [ads] { ads->loadInterstitial(); };
    ads->loadInterstitial();
}

void InterstitialAd::ShowAd() {
    AdService* ads = world().services().ads;
    if (!ads) return;
    if (!ads->interstitialReady()) {
        world().log().diag("advert: no interstitial ready");
        return;
    }
    ads->showInterstitial();
}

bool InterstitialAd::isShowing() const {
    AdService* ads = world().services().ads;
    return ads && ads->isShowing();
}

namespace {
const Registration reg = registerComponent<InterstitialAd>("InterstitialAd", [](auto& t) {
    t.op("LoadAd", &InterstitialAd::LoadAd);
    t.op("ShowAd", &InterstitialAd::ShowAd);
});
} // namespace

} // namespace vorgo
