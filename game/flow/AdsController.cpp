/*
 * Keeps one advert object alive across scenes, starts the advert service from it, and loads the
 * banner and the interstitial from the service's ready callback.
 */
#include "game/flow/AdsController.h"

#include "engine/app/ads.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"

namespace vorgo {

void AdsController::onCreate() {
    // The menu brings its own advert object each time it loads; the first one stays.
    for (GameObject* other : world().findAllWithTag(tags::AdController))
        if (other != &gameObject() && other->getComponent<AdsController>()) {
            // A later copy leaves here, before it is marked to survive loads and before it reaches
            // the service's initialize.
            world().remove(&gameObject());
            gameObject().setActive(false);
            return;
        }
    gameObject().setKeepOnLoad(true);
    AdService* ads = world().services().ads;
    if (!ads) return;
    // The callback may run after this component is gone, so it holds a reference it can test and
    // not a bare this.
    ComponentRef<AdsController> self(this);
    ads->initialize([self] {
        if (AdsController* c = self.get()) {
            c->initialized = true;
            c->AdsLoad();
        }
    });
}

void AdsController::AdsLoad() {
    if (BannerAd* b = banner.get()) b->LoadBanner();
    if (InterstitialAd* i = interstitial.get()) i->LoadAd();
}

namespace {
const Registration reg = registerComponent<AdsController>("AdsController", [](auto& t) {
    t.field("banner", &AdsController::banner);
    t.field("interstitial", &AdsController::interstitial);
    t.field("initialized", &AdsController::initialized);
    t.op("AdsLoad", &AdsController::AdsLoad);
});
} // namespace

} // namespace vorgo
