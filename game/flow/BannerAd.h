// The banner-advert component of the advert object.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class BannerAd : public Component {
public:
    void LoadBanner();
};

} // namespace vorgo
