/*
 * Brings one scene object in line with the saved world state, once, at start. It finds the player
 * for the key and the game manager for the stone's flag, and changes nothing unless both
 * components are there.
 */
#include "game/flow/WorldConditionLoader.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/items/Inventory.h"

namespace vorgo {

void WorldConditionLoader::onStart() {
    Player = world().findWithTag(tags::Player);
    manager = world().findWithTag(tags::GameManager);
    // The two lookups above run under any object name; only the switching below depends on it.
    if (gameObject().name() != "WindowStone") return;
    GameObject* p = Player.get();
    GameObject* m = manager.get();
    Inventory* inv = p ? p->getComponent<Inventory>() : nullptr;
    SaveWorldCondition* w = m ? m->getComponent<SaveWorldCondition>() : nullptr;
    // Without the garage key the stone is not part of the story yet.
    if (!inv || !w || inv->GarageKey != 1) return;
    // Flag 0 shows ActiveObject, flag 1 swaps it for DeactiveObject, and another value leaves both
    // as the scene set them.
    if (w->WindowStone == 0) {
        setShown(ActiveObject, true);
    } else if (w->WindowStone == 1) {
        setShown(ActiveObject, false);
        setShown(DeactiveObject, true);
    }
}

namespace {
const Registration reg = registerComponent<WorldConditionLoader>("WorldConditionLoader", [](auto& t) {
    t.field("ActiveObject", &WorldConditionLoader::ActiveObject);
    t.field("DeactiveObject", &WorldConditionLoader::DeactiveObject);
    t.field("Player", &WorldConditionLoader::Player);
    t.field("manager", &WorldConditionLoader::manager);
});
} // namespace

} // namespace vorgo
