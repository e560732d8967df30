#include "game/flow/LevelSwitcher.h"

#include "engine/core/reflect.h"
#include "game/flow/GameManager.h"

namespace vorgo {

// Asks every frame; the first of the loads that follow ends the scene.
void LevelSwitcher::onFrame() {
    GameObject* m = Manager.get();
    if (GameManager* gm = m ? m->getComponent<GameManager>() : nullptr) gm->AreaLevel();
}

namespace {
const Registration reg = registerComponent<LevelSwitcher>("LevelSwitcher", [](auto& t) {
    t.field("Manager", &LevelSwitcher::Manager);
});
} // namespace

} // namespace vorgo
