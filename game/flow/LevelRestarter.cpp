/*
 * Looks up the scene's game manager once at the start, by its tag, and asks it to restart the
 * level TimerDelay seconds after a Restart call.
 */
#include "game/flow/LevelRestarter.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"
#include "game/flow/GameManager.h"

namespace vorgo {

namespace {
GameManager* sceneManager(const World& world) {
    GameObject* m = world.findWithTag(tags::GameManager);
    return m ? m->getComponent<GameManager>() : nullptr;
}
} // namespace

void LevelRestarter::onStart() { manager = sceneManager(world()); }

void LevelRestarter::Restart() { startRoutine(restartLater()); }

Routine LevelRestarter::restartLater() {
    co_await wait(static_cast<double>(TimerDelay));
    // Resolved after the wait, not before it; a null result, as when no tagged object was found,
    // ends the routine without a restart.
    if (GameManager* gm = manager.get()) gm->Restart();
}

namespace {
const Registration reg = registerComponent<LevelRestarter>("LevelRestarter", [](auto& t) {
    t.field("TimerDelay", &LevelRestarter::TimerDelay);
    t.field("manager", &LevelRestarter::manager);
    t.op("Restart", &LevelRestarter::Restart);
});
} // namespace

} // namespace vorgo
