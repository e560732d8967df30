// A body moved by the physics: the object's pose follows it after every step. Colliders
// on the object and on its children (without a body of their own) make up its shape.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace vorgo {

class PhysicsSystem;
using ForceMode = phys::ForceMode;

enum class CollisionDetectionMode : uint8_t { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Off: its colliders take part in nothing (contacts, triggers, queries).
    bool detectCollisions = true;
    // Read when the body is made (on activation).
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    // Written after every step; a write by the game is handed to the body at the next.
    Vec3 velocity;
    Vec3 angularVelocity; // radians per second

    float speed() const { return velocity.length(); }

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies reach the pose at the next step, pushing what is in the way;
    // others are put there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void onActivate() override;
    void onDeactivate() override;

private:
    friend class PhysicsSystem;
    friend class CharacterJoint;
    phys::BodyId ensureBody(); // builds pending bodies first

    PhysicsSystem* system_ = nullptr;
    phys::BodyId id_;
    // What the body was last told or last reported, to see the game's writes.
    float lastMass_ = 0, lastDrag_ = 0, lastAngularDrag_ = 0;
    bool lastGravity_ = true, lastKinematic_ = false, lastFreeze_ = false, lastDetect_ = true;
    Vec3 lastVelocity_, lastAngular_;
    Vec3 lastPosition_;
    Quat lastRotation_;
    // Asleep when last read back: the physics has not moved it since, as long as it sleeps
    // (every write of the game wakes it).
    bool pulledAsleep_ = false;
};

// Pushes its object's rigidbody at every step while enabled; relative parts in the
// body's own axes.
class ConstantForce : public Component {
public:
    ~ConstantForce() override;

    Vec3 force;
    Vec3 relativeForce;
    Vec3 torque;
    Vec3 relativeTorque;

    void onActivate() override;
    void onDeactivate() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    phys::ConstantForce applied_;
    phys::BodyId appliedTo_;
};

} // namespace vorgo
