// The game's own advert: while the advert service has a card up, shows the panel of
// that card (one child panel per card, in the service's order) and hides the others.
// Lives on the advert object, so it is there in every scene.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class AdCard : public Component {
public:
    std::vector<ObjectRef> Cards;
    bool showing = false;

    void onFrame() override;
};

} // namespace vorgo
