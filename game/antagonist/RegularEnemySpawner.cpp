/*
 * Places the enemy found by tag at a random spawn point, then checks the scene name, the garage
 * key and the story flags to decide whether he is switched off again. Two routines bring him back
 * at DoorSpawnPoint: one starts here for House2Floor, the other waits for a call to
 * ReleaseVorgo1Starter. Each then sets its own released flag on the manager, so that the matching
 * condition no longer holds him back.
 */
#include "game/antagonist/RegularEnemySpawner.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/names.h"
#include "game/common/tags.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/items/Inventory.h"

namespace vorgo {

namespace {

SaveWorldCondition* condition(const ObjectRef& o) {
    return o ? o->getComponent<SaveWorldCondition>() : nullptr;
}

} // namespace

// Always while he is inactive: deactivate, place, activate.
void RegularEnemySpawner::moveVorgo(const ObjectRef& to) {
    GameObject* vorgo = Enemy.get();
    if (!vorgo) return;
    vorgo->setActive(false);
    // An empty target keeps his position; he is still switched off and on.
    if (GameObject* p = to.get()) vorgo->transform().setPosition(p->transform().position());
    vorgo->setActive(true);
}

void RegularEnemySpawner::onStart() {
    World& w = world();
    Manager = w.findWithTag(tags::GameManager);
    const int count = static_cast<int>(SpawnPoints.size());
    const int i = w.random().range(0, count);
    Enemy = w.findWithTag(tags::Enemy);
    if (!Enemy) return; // nothing to place or keep away
    // Must come before the conditions below, since it ends by activating him and would undo their
    // setActive(false).
    moveVorgo(i < count ? SpawnPoints[i] : ObjectRef());

    const SceneLoader* scenes = w.services().scenes;
    const std::string scene = scenes ? scenes->currentName() : std::string();
    // Two objects carry this component: SaveWorldCond is read for the stair and area flags, the
    // manager for the released flags.
    SaveWorldCondition* cond = condition(SaveWorldCond);
    SaveWorldCondition* flags = condition(Manager);
    // The qualified name is needed because the member Inventory hides the class.
    const vorgo::Inventory* inv = Inventory ? Inventory->getComponent<vorgo::Inventory>() : nullptr;
    const bool garageKey = inv && inv->GarageKey == 1;

    if (scene == scenes::House2Floor && cond && cond->StairAtticDowned == 1 && garageKey && flags &&
        flags->VorgoReleased != 1) {
        Enemy->setActive(false);
        // The Enemy reference is kept while he is inactive, which lets the routine bring him back
        // after 8 s.
        startRoutine(ReleaseVorgo());
    }
    if (scene == scenes::House1Floor && garageKey && flags && flags->VorgoReleased1 != 1)
        Enemy->setActive(false);
    if (scene == scenes::ShedAndArea && cond && cond->VorgoArea != 1) Enemy->setActive(false);
}

void RegularEnemySpawner::ReleaseVorgo1Starter() {
    startRoutine(ReleaseVorgo1());
}

Routine RegularEnemySpawner::ReleaseVorgo() {
    co_await wait(8);
    moveVorgo(DoorSpawnPoint);
    if (SaveWorldCondition* flags = condition(Manager)) flags->VorgoReleased = 1;
}

Routine RegularEnemySpawner::ReleaseVorgo1() {
    co_await wait(0);
    moveVorgo(DoorSpawnPoint);
    if (SaveWorldCondition* flags = condition(Manager)) flags->VorgoReleased1 = 1;
}

namespace {
const Registration reg = registerComponent<RegularEnemySpawner>("RegularEnemySpawner", [](auto& t) {
    using R = RegularEnemySpawner;
    t.field("SpawnPoints", &R::SpawnPoints);
    t.field("DoorSpawnPoint", &R::DoorSpawnPoint);
    t.field("SaveWorldCond", &R::SaveWorldCond);
    t.field("Inventory", &R::Inventory);
    t.field("Manager", &R::Manager);
    t.field("Enemy", &R::Enemy);
    t.op("ReleaseVorgo1Starter", &R::ReleaseVorgo1Starter);
});
} // namespace

} // namespace vorgo
