/*
 * Ties a scene object's transform to a capsule mover owned by the component. Activation attaches
 * it to the world's PhysicsSystem, if there is one, and deactivation detaches it and clears the
 * last move's results. Move() carries the transform's position into the mover, runs the sweep,
 * writes the result back and hands the hits to the system last.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics_system.h"

namespace vorgo {

CharacterController::CharacterController() = default;

CharacterController::~CharacterController() {
    if (system_) system_->forget(*this);
}

void CharacterController::onActivate() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->attach(*this);
}

void CharacterController::onDeactivate() {
    if (system_) system_->detach(*this);
    // Without this reset, isGrounded() and velocity() would keep answering from the last move
    // while inactive.
    flags_ = CollisionFlags::None;
    velocity_ = {};
}

void CharacterController::onRemove() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->dropIgnores(*this);
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    if (!system_) return CollisionFlags::None;
    system_->flush();
    if (!mover_) return CollisionFlags::None;
    Transform& t = transform();
    Vec3 p = t.position();
    if (p != lastPosition_) mover_->setPosition(p); // moved by its transform: a teleport
    // Read after the teleport, so a jump of the transform never counts as velocity.
    Vec3 before = mover_->position();
    flags_ = CollisionFlags(uint8_t(mover_->move(motion)));
    Vec3 after = mover_->position();
    t.setPosition(after);
    // Read back from the transform, not taken from `after`: the exact comparison above would take
    // any rounding for a teleport.
    lastPosition_ = t.position();
    float dt = world().time().deltaTime;
    // Moving 0.1 m in a 0.02 s frame gives 5 m/s.
    velocity_ = dt > 0 ? (after - before) / dt : Vec3{};
    // The hit handlers may disable or remove us: nothing of ours is touched after this.
    std::vector<phys::MoverHit> hits = mover_->lastHits();
    // Copied first because onDeactivate, run from a handler, clears flags_.
    CollisionFlags result = flags_;
    system_->deliverHits(*this, hits);
    return result;
}

Vec3 CharacterController::ClosestPoint(Vec3 position) const {
    // Only the position is applied, so the capsule stays upright however the object is turned.
    Vec3 c = transform().position() + center;
    return c + phys::geometry::closestOnCapsule({radius, height}, position - c);
}

namespace {
const Registration reg = registerComponent<CharacterController>("CharacterController", [](auto& t) {
    t.template field<bool>("isTrigger", &CharacterController::isTrigger);
    t.field("radius", &CharacterController::radius);
    t.field("height", &CharacterController::height);
    t.field("center", &CharacterController::center);
    t.field("stepOffset", &CharacterController::stepOffset);
    t.field("slopeLimit", &CharacterController::slopeLimit);
    t.field("skinWidth", &CharacterController::skinWidth);
    t.field("minMoveDistance", &CharacterController::minMoveDistance);
});
} // namespace

} // namespace vorgo
