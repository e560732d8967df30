/*
 * Passes a banner load on to the advert service, and does nothing when the services hold none.
 */
#include "game/flow/BannerAd.h"

#include "engine/app/ads.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void BannerAd::LoadBanner() {
    if (AdService* ads = world().services().ads) ads->loadBanner();
}

namespace {
const Registration reg = registerComponent<BannerAd>("BannerAd", [](auto& t) { t.op("LoadBanner", &BannerAd::LoadBanner); });
} // namespace

} // namespace vorgo
