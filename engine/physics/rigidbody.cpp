/*
 * Rigidbody's force, torque, wake and sleep calls go through ensureBody, which has the physics
 * system prepare the component before its body id is used; a null id drops the call silently.
 * MovePosition and MoveRotation write only the transform. Both component types attach to their
 * world's PhysicsSystem on activation, detach on deactivation and are forgotten by it on
 * destruction. The registrations at the end expose their fields by name.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace vorgo {

Rigidbody::~Rigidbody() {
    if (system_) system_->forget(*this);
}

void Rigidbody::onActivate() {
    // A world that yields no PhysicsSystem is not an error: the component is simply not attached.
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->attach(*this);
}

void Rigidbody::onDeactivate() {
    if (system_) system_->detach(*this);
}

// prepare comes before id_ is read, so an id it sets or replaces is the one returned. Without a
// system the id is null; a non-null id therefore implies system_ is set, which is why callers
// dereference it after testing only the id.
phys::BodyId Rigidbody::ensureBody() {
    if (!system_) return {};
    system_->prepare(*this);
    return id_;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (phys::BodyId id = ensureBody(); !id.isNull()) system_->bullet().addForce(id, force, mode);
}

// Local to world by the transform's rotation at the time of the call: turned 180 degrees about Y,
// a force of (0, 0, 1) is applied as (0, 0, -1).
void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(transform().rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (phys::BodyId id = ensureBody(); !id.isNull()) system_->bullet().addForceAtPosition(id, force, position, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (phys::BodyId id = ensureBody(); !id.isNull()) system_->bullet().addTorque(id, torque, mode);
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) { AddTorque(transform().rotation() * torque, mode); }

// The step hands a moved transform to the body: swept for kinematic ones, put for others.
void Rigidbody::MovePosition(Vec3 position) { transform().setPosition(position); }
void Rigidbody::MoveRotation(Quat rotation) { transform().setRotation(rotation); }

void Rigidbody::WakeUp() {
    if (phys::BodyId id = ensureBody(); !id.isNull()) system_->bullet().wakeUp(id);
}

void Rigidbody::Sleep() {
    if (phys::BodyId id = ensureBody(); !id.isNull()) {
        system_->bullet().sleep(id);
        // Each velocity and its last copy are cleared together, so sleeping leaves no difference
        // between them. With a null id neither is touched.
        velocity = lastVelocity_ = {};
        angularVelocity = lastAngular_ = {};
    }
}

// Reads id_ directly instead of through ensureBody, so asking never prepares a body; with no body
// yet the answer is false.
bool Rigidbody::IsSleeping() const { return system_ && !id_.isNull() && system_->bullet().isSleeping(id_); }

ConstantForce::~ConstantForce() {
    if (system_) system_->forget(*this);
}

void ConstantForce::onActivate() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->attach(*this);
}

void ConstantForce::onDeactivate() {
    if (system_) system_->detach(*this);
}

namespace {
const Registration rigidbodyReg = registerComponent<Rigidbody>("Rigidbody", [](auto& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("freezeRotation", &Rigidbody::freezeRotation);
    t.field("detectCollisions", &Rigidbody::detectCollisions);
    t.field("velocity", &Rigidbody::velocity);
    t.field("angularVelocity", &Rigidbody::angularVelocity);
    t.enumField("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
                {{"Discrete", CollisionDetectionMode::Discrete},
                 {"Continuous", CollisionDetectionMode::Continuous},
                 {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
                 {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
    t.op("WakeUp", &Rigidbody::WakeUp);
    t.op("Sleep", &Rigidbody::Sleep);
});

const Registration constantForceReg = registerComponent<ConstantForce>("ConstantForce", [](auto& t) {
    t.field("force", &ConstantForce::force);
    t.field("relativeForce", &ConstantForce::relativeForce);
    t.field("torque", &ConstantForce::torque);
    t.field("relativeTorque", &ConstantForce::relativeTorque);
});
} // namespace

} // namespace vorgo
