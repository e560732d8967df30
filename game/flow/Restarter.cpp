/*
 * Finds the game manager by its tag when the component starts and calls its Restart at once;
 * without a manager nothing happens.
 */
#include "game/flow/Restarter.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"
#include "game/flow/GameManager.h"

namespace vorgo {

void Restarter::onStart() {
    GameObject* m = world().findWithTag(tags::GameManager);
    manager = m ? m->getComponent<GameManager>() : nullptr;
    if (GameManager* gm = manager.get()) gm->Restart();
}

namespace {
const Registration reg = registerComponent<Restarter>("Restarter", [](auto& t) {
    t.field("manager", &Restarter::manager);
});
} // namespace

} // namespace vorgo
