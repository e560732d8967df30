// On the advert object (tag "AdController"), which survives scene loads: starts the
// advert service and loads the adverts once it is ready.
#pragma once

#include "engine/core/object.h"
#include "game/flow/BannerAd.h"
#include "game/flow/InterstitialAd.h"

namespace vorgo {

class AdsController : public Component {
public:
    ComponentRef<BannerAd> banner;
    ComponentRef<InterstitialAd> interstitial;
    bool initialized = false;

    void onCreate() override;
    void AdsLoad();
};

} // namespace vorgo
