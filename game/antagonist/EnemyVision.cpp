/*
 * Casts one ray ahead per frame, keeps the result in SeesPlayer and HitDistance, and passes a
 * sighting on by setting Alarm on the brain of the Enemy object. Alarm is set here but not
 * cleared, so losing sight of the player does not take it back.
 */
#include "game/antagonist/EnemyVision.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/debug_draw.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/common/tags.h"

namespace vorgo {

void EnemyVision::onFrame() {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) return;
    const Vec3 from = transform().position(), ahead = transform().forward();
    auto hit = physics->raycast(from, ahead, Range, phys::kAllLayers & ~IgnoreRaycast);
    SeesPlayer = hit && hit->gameObject && hit->gameObject->compareTag(tags::Player);
    // A miss counts as the full Range, so the debug line is then drawn to the ray's end.
    HitDistance = hit ? hit->distance : Range;
    debugRay(world(), from, ahead * HitDistance, SeesPlayer ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
    if (!SeesPlayer) return;
    // A stopped brain gets no alarm, though SeesPlayer still shows the sighting.
    if (GameObject* e = Enemy.get())
        if (auto* brain = e->getComponent<AICharacterControl>(); brain && !brain->Stop) brain->Alarm = true;
}

namespace {
const Registration reg = registerComponent<EnemyVision>("EnemyVision", [](auto& t) {
    t.field("Enemy", &EnemyVision::Enemy);
    t.field("IgnoreRaycast", &EnemyVision::IgnoreRaycast);
    t.field("Range", &EnemyVision::Range);
    t.field("SeesPlayer", &EnemyVision::SeesPlayer);
    t.field("HitDistance", &EnemyVision::HitDistance);
});
} // namespace

} // namespace vorgo
