/*
 * At start, asks the GameManager on the mainManager object for an advert; without that object or
 * component nothing happens.
 */
#include "game/flow/AdStarter.h"

#include "engine/core/reflect.h"
#include "game/flow/GameManager.h"

namespace vorgo {

void AdStarter::onStart() {
    GameObject* m = mainManager.get();
    if (GameManager* gm = m ? m->getComponent<GameManager>() : nullptr) gm->ShowAd();
}

namespace {
const Registration reg = registerComponent<AdStarter>("AdStarter", [](auto& t) { t.field("mainManager", &AdStarter::mainManager); });
} // namespace

} // namespace vorgo
