// The interstitial-advert component of the advert object: asks the advert service to
// load and show fullscreen adverts, and loads the next one after each has run to the end.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class InterstitialAd : public Component {
public:
    void LoadAd();
    void ShowAd();
    bool isShowing() const;
};

} // namespace vorgo
