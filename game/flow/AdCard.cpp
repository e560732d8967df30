/*
 * Each frame this picks one panel out of Cards by the advert service's card index and switches the
 * others off.
 */
#include "game/flow/AdCard.h"

#include "engine/app/ads.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/flow/Localisation.h"

namespace vorgo {

void AdCard::onFrame() {
    const AdService* ads = world().services().ads;
    showing = ads && ads->isShowing();
    // The index wraps round the list: with 3 cards, service index 4 gives panel 1. With no advert
    // up, or an empty list, it is -1, which matches no panel and keeps the modulo from dividing by
    // zero.
    int up = showing && !Cards.empty() ? ads->cardIndex() % static_cast<int>(Cards.size()) : -1;
    for (size_t i = 0; i < Cards.size(); ++i) {
        GameObject* card = Cards[i].get();
        if (!card) continue;
        bool show = static_cast<int>(i) == up;
        // The advert object outlives scenes, so its texts take the language at every showing.
        if (show && !card->activeSelf())
            for (Localisation* l : card->getComponentsInChildren<Localisation>(true)) l->applyLanguage();
        card->setActive(show);
    }
}

namespace {
const Registration reg = registerComponent<AdCard>("AdCard", [](auto& t) {
    t.field("Cards", &AdCard::Cards);
    t.field("showing", &AdCard::showing);
});
} // namespace

} // namespace vorgo
