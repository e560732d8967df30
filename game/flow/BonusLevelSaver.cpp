/*
 * On start, stores a flag under a key chosen by the current scene's name; GameManager tests for
 * that key before it opens a bonus level.
 */
#include "game/flow/BonusLevelSaver.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/common/keys.h"
#include "game/common/names.h"

namespace vorgo {

void BonusLevelSaver::onStart() {
    Store* store = world().services().store;
    SceneLoader* scenes = world().services().scenes;
    if (!store || !scenes) return;
    const char* key = nullptr;
    if (scenes->currentName() == scenes::BonusLevel) key = keys::BonusLevelSave;
    else if (scenes->currentName() == scenes::BonusLevel2) key = keys::BonusLevelSave2;
    // A scene that is neither bonus level stores nothing.
    if (!key) return;
    store->setInt(key, 1);
    store->flush();
}

void BonusLevelSaver::onFrame() {
    const Services& s = world().services();
    // Locking both bonus levels again is a developer's tool, like the L key.
    if (!s.input || !s.store || !s.settings.debugKeys || !s.input->getKeyDown("B")) return;
    // The keys are deleted and not set to 0, because GameManager tests only whether they exist: a
    // stored 0 would still count as unlocked.
    s.store->deleteKey(keys::BonusLevelSave);
    s.store->deleteKey(keys::BonusLevelSave2);
}

namespace {
const Registration reg = registerComponent<BonusLevelSaver>("BonusLevelSaver", [](auto&) {});
} // namespace

} // namespace vorgo
