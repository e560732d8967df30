// The physics world: rigid bodies, colliders, triggers, contacts and queries on Bullet.
//
// Single-threaded; nothing here may be called from inside a mover hit callback except
// force, velocity and getter calls. Handles of destroyed objects read as invalid: calls with
// them do nothing and getters return defaults.
#pragma once

#include "engine/physics/physics_types.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorgo::phys {

struct WorldSettings {
    Vec3 gravity{0, -9.81f, 0};
    float fixedTimeStep = 0.02f; ///< the step the mover divides by for its velocity
    bool queriesHitTriggers = true;
};

class PhysicsWorldImpl;

struct BodyPose {
    Vec3 position;
    Quat rotation;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Simulation ---
    /// Advances by exactly `dt` in one step (callers run their own fixed-step accumulator),
    /// then recomputes the trigger and contact events of this step.
    void step(float dt);
    void setGravity(Vec3 gravity);
    Vec3 gravity() const;
    float fixedTimeStep() const;
    void setFixedTimeStep(float dt);

    /// Events of the last step: trigger leaves, then enters, then stays (so a collider that
    /// moved from one volume into another is out of the first before it is in the second);
    /// contacts: enters, stays, leaves; each group ordered by handle. Leaves include pairs
    /// whose side was disabled or destroyed since that step.
    const std::vector<TriggerEvent>& triggerEvents() const;
    const std::vector<ContactEvent>& contactEvents() const;
    /// Colliders that shared a trigger (or a contact) pair with `collider` in the last step.
    std::vector<ColliderId> triggerPartners(ColliderId collider) const;
    std::vector<ColliderId> contactPartners(ColliderId collider) const;

    // --- Layers ---
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void setQueriesHitTriggers(bool hit);
    bool queriesHitTriggers() const;

    // --- Bodies ---
    /// Fails on a non-positive mass of a dynamic body.
    std::optional<BodyId> createBody(const BodySettings& settings);
    /// Destroys the body and every collider on it.
    void destroyBody(BodyId body);
    bool isValid(BodyId body) const;
    uint64_t userValue(BodyId body) const;
    std::vector<ColliderId> colliders(BodyId body) const;

    Vec3 position(BodyId body) const;
    Quat rotation(BodyId body) const;
    BodyPose pose(BodyId body) const; ///< both at once
    /// Teleport: no velocity comes of it, also for kinematic bodies.
    void setPose(BodyId body, Vec3 position, Quat rotation);
    /// setPose for a pose pushed right before step(), with no query in between: a dynamic
    /// body's bounds are left to the step, which refreshes every awake body's anyway.
    void setPoseBeforeStep(BodyId body, Vec3 position, Quat rotation);
    /// Kinematic bodies only: reach this pose at the next step, pushing what is in the way.
    void moveKinematic(BodyId body, Vec3 position, Quat rotation);

    Vec3 velocity(BodyId body) const;
    void setVelocity(BodyId body, Vec3 velocity);
    Vec3 angularVelocity(BodyId body) const; ///< radians per second
    void setAngularVelocity(BodyId body, Vec3 velocity);
    float speed(BodyId body) const;

    float mass(BodyId body) const;
    void setMass(BodyId body, float mass);
    bool isKinematic(BodyId body) const;
    void setKinematic(BodyId body, bool kinematic);
    bool usesGravity(BodyId body) const;
    void setUseGravity(BodyId body, bool use);
    float drag(BodyId body) const;
    void setDrag(BodyId body, float drag);
    float angularDrag(BodyId body) const;
    void setAngularDrag(BodyId body, float drag);
    bool freezesRotation(BodyId body) const;
    void setFreezeRotation(BodyId body, bool freeze);

    /// Forces and impulses wake the body; kinematic bodies ignore them.
    void addForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId body, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
    void setConstantForce(BodyId body, const ConstantForce& force);
    ConstantForce constantForce(BodyId body) const;

    bool isSleeping(BodyId body) const;
    void wakeUp(BodyId body);
    void sleep(BodyId body);

    // --- Colliders ---
    /// Fails on an invalid body, degenerate sizes, bad mesh indices, or a mesh or height
    /// field on a body (those are static only).
    std::optional<ColliderId> createCollider(const ColliderSettings& settings, BodyId body = {});
    void destroyCollider(ColliderId collider);
    bool isValid(ColliderId collider) const;
    uint64_t userValue(ColliderId collider) const;
    BodyId bodyOf(ColliderId collider) const; ///< null for static colliders and movers
    bool isStatic(ColliderId collider) const; ///< no body and not a mover

    bool isEnabled(ColliderId collider) const;
    /// A disabled collider takes part in nothing; its trigger pairs get their leave event.
    void setEnabled(ColliderId collider, bool enabled);
    bool isTrigger(ColliderId collider) const;
    void setTrigger(ColliderId collider, bool trigger);
    /// See ColliderSettings::stationary.
    void setStationary(ColliderId collider, bool stationary);
    /// See ColliderSettings::listens; a pair that nobody listens to any more ends with a leave.
    void setListening(ColliderId collider, uint8_t listens);
    uint8_t listening(ColliderId collider) const;
    int layer(ColliderId collider) const;
    void setLayer(ColliderId collider, int layer);
    /// Pose relative to the body, or in the world for a static collider.
    void setLocalPose(ColliderId collider, Vec3 center, Quat rotation);
    Vec3 worldPosition(ColliderId collider) const;
    Quat worldRotation(ColliderId collider) const;

    /// No contacts, trigger events or mover blocking between the two. Ray and sphere casts
    /// are not pairs and are not affected (use QueryFilter::ignore).
    void ignoreCollision(ColliderId a, ColliderId b, bool ignore = true);
    bool isIgnoringCollision(ColliderId a, ColliderId b) const;

    /// Point of the collider nearest to `point`; the point itself when it lies inside.
    /// Height fields have no inside: it is the nearest point of the terrain surface.
    std::optional<Vec3> closestPoint(ColliderId collider, Vec3 point) const;
    /// World height of a height-field collider's surface under (x, z); none outside it.
    std::optional<float> heightAt(ColliderId terrain, float x, float z) const;

    // --- Queries (they see the world as of the last step or change) ---
    /// Colliders that contain the ray's origin are not hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      const QueryFilter& filter = {}) const;
    /// One hit per collider, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       const QueryFilter& filter = {}) const;
    /// Sweeps a sphere; colliders it overlaps at the start are not hit. `distance` is how far
    /// the centre travelled.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         const QueryFilter& filter = {}) const;
    /// Colliders overlapping the sphere, ordered by handle.
    std::vector<ColliderId> overlapSphere(Vec3 center, float radius, const QueryFilter& filter = {}) const;

    // --- Debug ---
    /// Wireframes of every collider, for the debug drawer.
    std::vector<DebugLine> debugLines() const;

private:
    friend class CharacterMover;
    friend struct JointAccess; // joint.cpp
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

} // namespace vorgo::phys
