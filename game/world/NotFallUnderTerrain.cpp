#include "game/world/NotFallUnderTerrain.h"

#include "engine/core/reflect.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"

namespace vorgo {

void NotFallUnderTerrain::onFrame() {
    const PhysicsSystem* physics = PhysicsSystem::of(world());
    const TerrainCollider* terrain = physics ? physics->activeTerrain() : nullptr;
    if (!terrain) return;
    Transform& t = gameObject().transform();
    Vec3 p = t.position();
    // World height: the terrain may sit anywhere; off the field nothing holds it up.
    const std::optional<float> ground = terrain->heightAt(p.x, p.z);
    if (ground && *ground > p.y) t.setPosition({p.x, *ground, p.z});
}

namespace {
const Registration reg = registerComponent<NotFallUnderTerrain>("NotFallUnderTerrain", [](auto&) {});
} // namespace

} // namespace vorgo
