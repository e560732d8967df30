#include "game/flow/AdCard.h"

#include "engine/app/ads.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void AdCard::onFrame() {
    const AdService* ads = world().services().ads;
    showing = ads && ads->isShowing();
    int up = showing && !Cards.empty() ? ads->cardIndex() % static_cast<int>(Cards.size()) : -1;
    for (size_t i = 0; i < Cards.size(); ++i)
        if (GameObject* card = Cards[i].get()) card->setActive(static_cast<int>(i) == up);
}

namespace {
const Registration reg = registerComponent<AdCard>("AdCard", [](auto& t) {
    t.field("Cards", &AdCard::Cards);
    t.field("showing", &AdCard::showing);
});
} // namespace

} // namespace vorgo
