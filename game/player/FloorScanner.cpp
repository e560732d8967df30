#include "game/player/FloorScanner.h"

#include <cstring>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/world_pose.h"
#include "game/common/tags.h"

namespace vorgo {

FloorScanner::Ray FloorScanner::ray() const {
    // The pose in one walk up the parents: the same values as the transform's, to the bit.
    const WorldPose pose = worldPose(gameObject());
    return {pose.position, pose.rotation * Vec3{0, -1, 0}, Range};
}

std::optional<RaycastHit> FloorScanner::cast(PhysicsSystem& physics, const Ray& ray) {
    return physics.raycast(ray.origin, ray.direction, ray.range);
}

namespace {

// Bit for bit: a value that compares equal but differs (-0, NaN) counts as moved.
template <class T> bool same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

} // namespace

void FloorScanner::keepChain() {
    int n = 0;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (n == kMaxLinks) {
            sharedLinks_ = 0;
            return;
        }
        const Transform& t = o->transform();
        sharedChain_[n++] = {o, t.localPosition(), t.localRotation(), t.localScale()};
    }
    sharedLinks_ = n;
}

bool FloorScanner::sameChain() const {
    int n = 0;
    for (const GameObject* o = &gameObject(); o; o = o->parent(), ++n) {
        if (n == sharedLinks_) return false;
        const Link& l = sharedChain_[n];
        const Transform& t = o->transform();
        if (l.object != o || !same(l.position, t.localPosition()) || !same(l.rotation, t.localRotation()) ||
            !same(l.scale, t.localScale()))
            return false;
    }
    return n == sharedLinks_;
}

void FloorScanner::share(const Ray& ray, const GameObject* floor) {
    // Good until the physics world steps again: the frame steps of this frame.
    const Time& t = world().time();
    sharedRay_ = ray;
    keepChain();
    sharedFloor_ = floor;
    sharedFrame_ = t.inPhysicsStep ? UINT64_MAX : t.frameCount;
}

void FloorScanner::onFrame() {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) return;
    // The same ray, cast since the last physics step: its hit stands.
    if (sharedFrame_ == world().time().frameCount) {
        sharedFrame_ = UINT64_MAX;
        const bool still = sharedLinks_ > 0 ? Range == sharedRay_.range && sameChain() : ray() == sharedRay_;
        if (still) {
            if (sharedFloor_) take(*sharedFloor_);
            return;
        }
    }
    auto hit = cast(*physics, ray());
    if (hit && hit->gameObject) take(*hit->gameObject);
}

void FloorScanner::take(const GameObject& floor) {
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
