/*
 * Turns free room into delayed spawns: each frame with room starts a routine that waits 3 s and
 * then calls Spawn, which puts a copy of the Enemy template at a random point. Spawn raises
 * currentEnemies, which uses up room, and EnemyCounter, which makes the next copy faster. Nothing
 * here lowers currentEnemies, so room returns only when other code does that.
 */
#include "game/antagonist/EnemySpawner.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/antagonist/ThirdPersonCharacter.h"

namespace vorgo {

// A new wait in every frame with room: after 3 s they come due one per frame and fill
// whatever room there is then.
void EnemySpawner::onFrame() {
    if (room()) startRoutine(SpawnDelay());
}

void EnemySpawner::SpawnDelayStarter() {
    startRoutine(SpawnDelay());
}

Routine EnemySpawner::SpawnDelay() {
    co_await wait(3);
    Spawn();
}

void EnemySpawner::Spawn() {
    // Routines from earlier frames are still waiting when the room fills, so it is tested again;
    // with maxEnemies 3 it passes at counts 0 to 2.
    if (!room()) return;
    World& w = world();
    const int count = static_cast<int>(SpawnPoints.size());
    const int i = w.random().range(0, count);
    GameObject* point = i < count ? SpawnPoints[i].get() : nullptr;
    if (!Enemy || !point) return; // nowhere to spawn, or nothing
    GameObject* copy = w.spawn(*Enemy, point->transform().position(), Quat::identity());
    enemy = copy;
    if (!copy) return;
    if (auto* body = copy->getComponentInChildren<ThirdPersonCharacter>(true)) {
        // Uses the counter before it is raised: from 0, the first copy gets 0.5, 1 and 0.35 s, the
        // second 0.51, 1.01 and 0.348 s.
        body->m_MoveSpeedMultiplier = EnemyCounter + 0.5f;
        body->m_AnimSpeedMultiplier = EnemyCounter + 1;
        body->StepRate = 0.35f - 0.2f * EnemyCounter;
    }
    if (PortalEffect) w.spawn(*PortalEffect, copy->transform().position(), Quat::euler(-90, 0, 0));
    currentEnemies += 1;
    EnemyCounter += 0.01f;
}

namespace {
const Registration reg = registerComponent<EnemySpawner>("EnemySpawner", [](auto& t) {
    using E = EnemySpawner;
    t.field("Enemy", &E::Enemy);
    t.field("PortalEffect", &E::PortalEffect);
    t.field("SpawnPoints", &E::SpawnPoints);
    t.field("MaxMaxEnemies", &E::MaxMaxEnemies);
    t.field("maxEnemies", &E::maxEnemies);
    t.field("currentEnemies", &E::currentEnemies);
    t.field("EnemyCounter", &E::EnemyCounter);
    t.field("enemy", &E::enemy);
    t.op("SpawnDelayStarter", &E::SpawnDelayStarter);
    t.op("Spawn", &E::Spawn);
});
} // namespace

} // namespace vorgo
