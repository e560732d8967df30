// The physics of a World: owns the Bullet world, keeps it in step with the physics
// components, and runs it at the world's fixed step.
//
// Each fixed step (after the components' onPhysicsStep): component changes go in (fields,
// objects moved by their transform, layers), Bullet steps, moving bodies write their pose
// and velocity back, then trigger and collision events go out: enters, stays, exits. An
// event goes to every component of the collider's object (and of its rigidbody's object,
// when that is another one), enabled or not, as long as the object is active.
//
// Only pairs that somebody hears are gathered: a side counts when a component of its
// object (or of its rigidbody's object) overrides one of the trigger or collision hooks.
// Boxes that nobody listens to cost no events. A listener that joins an object in the
// middle of a touch nobody heard before starts with an enter.
//
// A collider that is disabled, deactivated or removed leaves at once: the exits are sent
// before it goes, so the Collider& of a removed collider is still good in onTriggerExit.
// (When a handler does it while an event is being sent, the exits follow that event.)
//
// When nothing is left in it (a scene went), the Bullet world is made anew, so that a
// reloaded scene runs as it did the first time.
//
// Reached through the world: `PhysicsSystem* physics = PhysicsSystem::of(world);`.
// It must go before the world does.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/collision.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"

namespace vorgo {

namespace phys {
class PhysicsWorld;
struct MoverHit;
} // namespace phys

class Rigidbody;
class ShapeCollider;
class CharacterController;
class ConstantForce;
class TerrainCollider;

using LayerMask = phys::LayerMask;
using phys::kAllLayers;
using phys::kDefaultRaycastLayers;
using phys::kIgnoreRaycastLayer;
using phys::layerBit;

// Whether a query hits trigger volumes; UseGlobal follows PhysicsSystem::queriesHitTriggers().
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Collide, Ignore };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr; // null for static colliders and controllers
};

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
};

class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World& world, const PhysicsSettings& settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* of(const World& world) { return world.services().physics; }

    void fixedStep(float dt) override;

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);

    // Pairs of layers that never touch (contacts, triggers, controllers).
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;
    // Kept while both colliders live, also across disable and enable.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Colliders the ray starts inside are not hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray once, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere; colliders it starts in are not hit. `distance` is how far the centre went.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                         LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The first active terrain, if any.
    TerrainCollider* activeTerrain() const;

    // Brings pending components into the Bullet world; queries and forces call it.
    void flush();
    // flush(), then the rigidbody's field writes: what forces and impulses call first.
    void prepare(Rigidbody& rb) {
        flush();
        syncBody(rb);
    }

    // Wireframes of every collider in the Bullet world, for a debug drawer.
    std::vector<phys::DebugLine> debugLines();

    phys::PhysicsWorld& bullet() { return *bullet_; }

    // ---- used by the physics components ----
    void attach(ShapeCollider& c);
    void detach(ShapeCollider& c);
    void attach(Rigidbody& rb);
    void detach(Rigidbody& rb);
    void attach(CharacterController& cc);
    void detach(CharacterController& cc);
    void attach(ConstantForce& f);
    void detach(ConstantForce& f);
    // Without events: the world is being torn down.
    void forget(ShapeCollider& c);
    void forget(Rigidbody& rb);
    void forget(CharacterController& cc);
    void forget(ConstantForce& f);
    // A collider is gone for good: its ignore pairs go too.
    void dropIgnores(const Collider& c);
    // The component behind a Bullet collider, if it is still attached.
    Collider* colliderOf(phys::ColliderId id) const;
    void deliverHits(CharacterController& cc, const std::vector<phys::MoverHit>& hits);

private:
    struct IgnorePair {
        uint32_t a, b; // component serials, a < b
    };
    struct PendingLeave {
        Collider* self;
        Collider* other;
        bool contact;
    };

    void buildBody(Rigidbody& rb);
    void destroyBody(Rigidbody& rb);
    void buildCollider(ShapeCollider& c);
    void destroyCollider(ShapeCollider& c);
    void buildMover(CharacterController& cc);
    void destroyMover(CharacterController& cc);
    // Sends the exits of every pair of `id` now.
    void leaveAll(phys::ColliderId id, Collider& self);
    void sendLeave(const PendingLeave& l);
    void sendPendingLeaves();
    void applyIgnores(Collider& c, phys::ColliderId id);
    phys::ColliderId idOf(const Collider& c) const;
    void map(phys::ColliderId id, Collider& c);
    void unmap(phys::ColliderId id);
    Rigidbody* bodyFor(const ShapeCollider& c) const;
    template <class F>
    void sendTo(Collider& c, uint8_t hook, F&& f);
    void pushChanges();
    // Who hears a collider's events (Listening bits): hooks on its object or its body's.
    uint8_t listenersOf(const Collider& c, const Rigidbody* body) const;
    void updateListening();
    // Hands the game's writes to the body now (forces on a body just made dynamic count).
    void syncBody(Rigidbody& rb);
    void recycleIfEmpty();
    void pullBodies();
    void dispatch();
    std::optional<RaycastHit> toHit(const phys::RaycastHit& h) const;
    phys::QueryFilter filter(LayerMask mask, QueryTriggerInteraction triggers) const;

    World& world_;
    std::unique_ptr<phys::PhysicsWorld> bullet_;
    std::vector<Rigidbody*> bodies_;
    std::vector<ShapeCollider*> colliders_;
    std::vector<CharacterController*> movers_;
    std::vector<ConstantForce*> forces_;
    // The component behind each Bullet collider slot, with the slot's generation.
    std::vector<std::pair<uint32_t, Collider*>> byId_;
    std::unordered_map<uint32_t, Collider*> bySerial_;
    std::vector<IgnorePair> ignores_;
    // Leaves caused by a handler while an event is out wait until it has reached both sides.
    int dispatching_ = 0;
    std::vector<PendingLeave> pendingLeaves_;
    // The step's events while they go out, and how far they have gone.
    std::vector<phys::TriggerEvent> triggerQueue_;
    std::vector<phys::ContactEvent> contactQueue_;
    size_t triggerCursor_ = 0, contactCursor_ = 0;
    bool dirty_ = false;
    bool stepped_ = false; // the Bullet world has run since it was made
    uint64_t listenEpoch_ = ~uint64_t(0); // the world's component epoch the listening was worked out at
    // Per collider slot, as of listenEpoch_: whether anybody hears its stays (kHearsTriggerStay,
    // kHearsCollisionStay bits); a slot mapped since then counts as heard.
    std::vector<uint8_t> staysHeard_;
    bool staysHeard(phys::ColliderId a, phys::ColliderId b, uint8_t hook) const;
    // Handed to collision hooks; kept so that sending allocates nothing.
    Collision collisionA_, collisionB_;
};

} // namespace vorgo
