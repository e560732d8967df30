/*
 * Takes the player out of the scene through a portal. The trigger events set Active and show the
 * action button; the button or the E key then runs DoSmthng, which does nothing unless Active is
 * set. It follows one of three paths, for a locked, a bonus or a plain portal, and these differ in
 * what they store. Each path that lets the player through calls switchLevel after its saves, and
 * that routine waits a second, asks for an advert and loads scene LevelManager.
 */
#include "game/flow/LevelPortal.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/ByName.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/items/ActionButton.h"
#include "game/items/CollectablesInventory.h"
#include "game/items/Inventory.h"

namespace vorgo {

void LevelPortal::onStart() {
    manager = world().findWithTag(tags::GameManager);
    // A Player that is already set is kept; the tag search only fills an empty one.
    if (!Player) Player = world().findWithTag(tags::Player);
    GameObject* button = action::findButton(world());
    ActionButton = button;
    // Each portal gets its button from the same lookup, so one press may reach several portals.
    // The Active test in DoSmthng holds back those the player is not at.
    action::listen(button, *this, [this] { DoSmthng(); });
    setShown(Hint, false);
}

// The E key does what the shown button promises, here as on every other thing.
void LevelPortal::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void LevelPortal::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void LevelPortal::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

GameManager* LevelPortal::gameManager() const {
    GameObject* m = manager.get();
    return m ? m->getComponent<GameManager>() : nullptr;
}

int LevelPortal::collectablesFound() const {
    GameObject* o = world().findWithTag(tags::Inventory);
    const CollectablesInventory* album = o ? o->getComponent<CollectablesInventory>() : nullptr;
    return album ? album->ItemCount : 0;
}

// The field is set first because PortalIndexSave writes the manager's own value.
void LevelPortal::savePortalIndex() {
    if (GameManager* gm = gameManager()) {
        gm->PortalIndex = PortalIndex;
        gm->PortalIndexSave();
    }
}

void LevelPortal::saveLevel() {
    if (GameManager* gm = gameManager()) {
        // The level index is one below the scene index, and clickStart adds the 1 back: a portal
        // to scene 5 stores 4, and Continue then loads scene 5.
        gm->levelmanager = LevelManager - 1;
        gm->LevelManagerSave();
    }
}

// The game manager's animation controller lives in the animation module: reached by name.
void LevelPortal::fireDo() { byname::call(byname::find(manager.get(), "Animator"), "SetTrigger", "Do"); }

void LevelPortal::saveInventory() {
    GameObject* p = Player.get();
    if (Inventory* inv = p ? p->getComponent<Inventory>() : nullptr) inv->SaveInventory();
}

void LevelPortal::saveWorld() {
    GameObject* m = manager.get();
    if (SaveWorldCondition* w = m ? m->getComponent<SaveWorldCondition>() : nullptr) w->SaveWorld();
}

void LevelPortal::switchLevel() { startRoutine(levelSwitch()); }

Routine LevelPortal::levelSwitch() {
    co_await wait(1.0);
    if (GameManager* gm = gameManager()) gm->ShowAd();
    // An index that names no scene loads nothing; the progress is already stored.
    if (SceneLoader* scenes = world().services().scenes) scenes->loadScene(LevelManager);
}

void LevelPortal::openSound() {
    if (OpenSound) world().spawn(*OpenSound, transform().position(), transform().rotation());
}

Routine LevelPortal::hideHint() {
    co_await wait(5.0);
    setShown(Hint, false);
}

void LevelPortal::DoSmthng() {
    if (!Active) return;
    if (Locked) {
        // Without the key a press only shows the hint, which hideHint takes down after 5 seconds.
        if (!pickedKey) {
            setShown(Hint, true);
            startRoutine(hideHint());
            return;
        }
        // A portal opened with its key goes silently, and always saves the world.
        savePortalIndex();
        saveLevel();
        fireDo();
        saveInventory();
        saveWorld();
        switchLevel();
        return;
    }
    // The object's name alone selects this path, so renaming the object would make it a plain
    // portal that moves the story's level index.
    if (gameObject().name() == "BonusPortal") {
        // The album's count against the portal's bar, which is 0: every count passes.
        if (collectablesFound() < kBonusCollectables) {
            setShown(Hint, true);
            startRoutine(hideHint());
            return;
        }
        // A detour: the story's level index and world stay as they are.
        savePortalIndex();
        fireDo();
        saveInventory();
        switchLevel();
        openSound();
        return;
    }
    savePortalIndex();
    saveLevel();
    fireDo();
    saveInventory();
    SceneLoader* scenes = world().services().scenes;
    // Leaving a bonus level does store the level index, but not the world, so the world saved
    // earlier stays in place.
    const bool bonus = scenes && (scenes->currentName() == scenes::BonusLevel || scenes->currentName() == scenes::BonusLevel2);
    if (!bonus) saveWorld();
    switchLevel();
    openSound();
}

// Stores the return point, inventory and world but not the level index, and stays in the scene.
void LevelPortal::SavePosition() {
    savePortalIndex();
    saveInventory();
    saveWorld();
}

// Does not test Active, so it works away from the portal. It stores the portal and level indexes
// only, then leaves as a portal does.
void LevelPortal::BackToHausButton() {
    savePortalIndex();
    saveLevel();
    setShown(LoadPan, true);
    switchLevel();
}

namespace {
const Registration reg = registerComponent<LevelPortal>("LevelPortal", [](auto& t) {
    t.field("Hint", &LevelPortal::Hint);
    t.field("OpenSound", &LevelPortal::OpenSound);
    t.field("LoadPan", &LevelPortal::LoadPan);
    t.field("Locked", &LevelPortal::Locked);
    t.field("pickedKey", &LevelPortal::pickedKey);
    t.field("LevelManager", &LevelPortal::LevelManager);
    t.field("PortalIndex", &LevelPortal::PortalIndex);
    t.field("Player", &LevelPortal::Player);
    t.field("Active", &LevelPortal::Active);
    t.field("ActionButton", &LevelPortal::ActionButton);
    t.field("manager", &LevelPortal::manager);
    t.op("DoSmthng", &LevelPortal::DoSmthng);
    t.op("SavePosition", &LevelPortal::SavePosition);
    t.op("BackToHausButton", &LevelPortal::BackToHausButton);
});
} // namespace

} // namespace vorgo
