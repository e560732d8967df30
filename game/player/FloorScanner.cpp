#include "game/player/FloorScanner.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "game/common/tags.h"

namespace vorgo {

void FloorScanner::onFrame() {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) return;
    Vec3 down = transform().rotation() * Vec3{0, -1, 0};
    auto hit = physics->raycast(transform().position(), down, Range);
    if (!hit || !hit->gameObject) return;
    const GameObject& floor = *hit->gameObject;
    WoodFloor = floor.compareTag(tags::WoodFloor);
    GrassFloor = floor.compareTag(tags::GrassFloor);
    StoneFloor = floor.compareTag(tags::StoneFloor);
    GroundFloor = floor.compareTag(tags::GroundFloor);
}

namespace {
const Registration reg = registerComponent<FloorScanner>("FloorScanner", [](auto& t) {
    t.field("Range", &FloorScanner::Range);
    t.field("WoodFloor", &FloorScanner::WoodFloor);
    t.field("GrassFloor", &FloorScanner::GrassFloor);
    t.field("StoneFloor", &FloorScanner::StoneFloor);
    t.field("GroundFloor", &FloorScanner::GroundFloor);
});
} // namespace

} // namespace vorgo
