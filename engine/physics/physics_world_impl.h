// Inside of PhysicsWorld, shared with the character mover. Not for use outside the module.
#pragma once

#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_contacts.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vorgo::phys {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q.normalized()), toBt(p)); }

// What a Bullet object stands for: user index = slot, user index 2 = one of these.
enum ObjectKind : int { kObjectBody = 1, kObjectCollider = 2 };

struct ColliderRec {
    uint32_t generation = 1;
    bool alive = false;
    ColliderShape desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVertices; // xyz, kept for Bullet
    std::vector<int> meshIndices;
    btTransform shapeOffset = btTransform::getIdentity(); // collider frame to Bullet shape frame
    bool offsetShape = false;                              // shapeOffset is not the identity
    Vec3 center{};
    Quat rotation{};
    btTransform frame = btTransform::getIdentity(); // center and rotation as a transform, kept with them
    BodyId body{};
    bool mover = false;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    bool stationary = false;
    uint8_t listens = kListenAll;
    uint64_t userValue = 0;
    std::unique_ptr<btCollisionObject> object; // own object: static, trigger on a body, mover
    bool inWorld = false;
    int childIndex = -1;               // in the body's compound while solid and enabled
    std::vector<ColliderId> ignores;   // sorted
};

struct BodyRec {
    uint32_t generation = 1;
    bool alive = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderId> colliders; // every collider on the body
    std::vector<ColliderId> children;  // compound child index to collider
    uint8_t listens = kListenNone;     // of the children: whether a contact may matter
    bool direct = false;               // the body uses its one child's shape, not the compound
    // A direct body's Bullet frame is its collider's: object frame * offset. Identity
    // otherwise. Only bodies that never turn from contacts take an offset, so that the
    // centre they turn about does not matter.
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    bool offsetIdentity = true;
    btTransform objectTransform() const {
        return offsetIdentity ? rigid->getWorldTransform() : rigid->getWorldTransform() * offsetInverse;
    }
    btTransform bulletFrame(Vec3 position, Quat rotation) const {
        const btTransform t = toBt(position, rotation);
        return offsetIdentity ? t : t * offset;
    }
    float mass = 1;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool continuous = false;
    ConstantForce constant;
    uint64_t userValue = 0;
    Vec3 stepVelocity{}; // linear velocity before the current step
    // A kinematic body out of the Bullet world: the length of its last step, whose velocity
    // (from its interpolation frame to its frame) is still to be worked out; 0 when done.
    float velocityStep = 0;
    std::optional<btTransform> kinematicTarget;
};

// A pair's sort key: both ids packed, in the order of (index, generation) pairs.
inline uint64_t packedId(ColliderId id) { return uint64_t(id.index) << 32 | id.generation; }

struct TriggerPair {
    ColliderId trigger, other;
    uint64_t triggerUser = 0, otherUser = 0;
    auto key() const { return std::pair(packedId(trigger), packedId(other)); }
};

struct ContactPair {
    ColliderId a, b;
    uint64_t userA = 0, userB = 0;
    Vec3 relativeVelocity{};
    int pointCount = 0;
    std::array<ContactPoint, 4> points{};
    uint32_t order = 0; // where its first point came in the step, to keep the points in order
    auto key() const { return std::pair(packedId(a), packedId(b)); }
};

/// Closest hit of a convex sweep, for the mover.
struct SweepHit {
    ColliderId collider;
    float fraction = 1;
    Vec3 normal{};
    Vec3 point{};
};

/// One overlap of the mover, for depenetration: move by `normal * depth` to get out.
struct Penetration {
    ColliderId collider;
    Vec3 normal{};
    float depth = 0;
};

class PairFilter;
class FilteredWorld;

class PhysicsWorldImpl {
public:
    explicit PhysicsWorldImpl(const WorldSettings& s);
    ~PhysicsWorldImpl();

    WorldSettings settings;
    std::array<LayerMask, kLayerCount> matrix{};

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    PrimitiveContacts primitives{true}; // before the dispatcher, which uses it; triggers tracked
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<PairFilter> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world; // a FilteredWorld

    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<uint32_t> freeBodies, freeColliders;

    std::vector<TriggerPair> triggerPairs;
    std::vector<ContactPair> contactPairs;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<ContactEvent> contactEvents;
    // The step's pairs while they are gathered; kept so a step allocates nothing.
    std::vector<TriggerPair> triggerScratch;
    // Bodies posed before the step whose broadphase bounds the step refreshes itself.
    std::vector<BodyId> boundsPending;
    void flushPendingBounds();
    std::vector<ContactPair> contactScratch;

    // Looked up on every pose, ray candidate and pair: kept inline.
    BodyRec* body(BodyId id) {
        if (id.isNull() || id.index >= bodies.size()) return nullptr;
        BodyRec* b = bodies[id.index].get();
        return b->alive && b->generation == id.generation ? b : nullptr;
    }
    const BodyRec* body(BodyId id) const { return const_cast<PhysicsWorldImpl*>(this)->body(id); }
    ColliderRec* collider(ColliderId id) {
        if (id.isNull() || id.index >= colliders.size()) return nullptr;
        ColliderRec* c = colliders[id.index].get();
        return c->alive && c->generation == id.generation ? c : nullptr;
    }
    const ColliderRec* collider(ColliderId id) const {
        return const_cast<PhysicsWorldImpl*>(this)->collider(id);
    }
    BodyId bodyId(uint32_t index) const { return {index, bodies[index]->generation}; }
    ColliderId colliderId(uint32_t index) const { return {index, colliders[index]->generation}; }

    /// The collider behind a Bullet object, given the compound child index where it has one.
    ColliderId resolve(const btCollisionObject* object, int childIndex) const;
    bool isStaticCollider(const ColliderRec& c) const { return c.body.isNull() && !c.mover; }
    bool isDynamicCollider(const ColliderRec& c) const;
    bool ignored(const ColliderRec& a, ColliderId b) const;
    /// Whether two colliders may touch at all (layers, ignore pairs, kinds).
    bool pairAllowed(ColliderId a, ColliderId b) const;
    bool objectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const;
    /// Whether a query may hit this collider.
    bool queryAccepts(ColliderId id, const QueryFilter& f) const;
    bool queryAccepts(const ColliderRec& c, ColliderId id, const QueryFilter& f) const;
    bool queryMayAccept(const btCollisionObject* object, const QueryFilter& f) const;
    /// The same, with a further test `also(id, rec)` that an accepted collider must pass.
    template <class Also>
    bool queryMayAccept(const btCollisionObject* object, const QueryFilter& f, Also&& also) const;
    /// Whether a query from `origin` (a sphere of `radius`, 0 for a ray) starts inside the
    /// collider; meshes and terrain have no inside.
    bool startsInside(const ColliderRec& c, Vec3 origin, float radius) const;

    btTransform bodyTransform(const ColliderRec& c) const; // the Bullet object's frame of c
    btTransform colliderWorld(const ColliderRec& c) const; // collider frame in the world
    void setFrame(ColliderRec& c, Vec3 center, Quat rotation);
    /// The frame of a collider's own Bullet object, given the collider's world frame.
    static btTransform objectFrame(const ColliderRec& c, const btTransform& world) {
        return c.offsetShape ? world * c.shapeOffset : world;
    }

    // Bullet presence of colliders and bodies.
    void attach(ColliderRec& c, ColliderId id);
    void detach(ColliderRec& c);
    void rebuildBody(BodyRec& b);
    void updateMassProps(BodyRec& b);
    void applyBodyMode(BodyRec& b);
    /// Adds the body to the Bullet world if it needs to be there (or `always`).
    void addBodyToWorld(BodyRec& b, bool always = false);
    bool wantsWorld(const BodyRec& b) const;
    /// Works out a pending velocity (BodyRec::velocityStep).
    static void settleVelocity(BodyRec& b);
    /// Refreshes the broadphase bounds of an object in the world.
    void updateAabb(btCollisionObject* o);
    /// The same for a trigger's own object, whose broadphase leaf reaches ahead of its motion.
    void updateTriggerAabb(btCollisionObject* o);
    /// Either of the two, with `lead` as the broadphase's prediction where a leaf moves.
    void refreshBounds(btCollisionObject* o, btScalar lead);
    void removeBodyFromWorld(BodyRec& b);
    void addObject(btCollisionObject* o);
    void removeObject(btCollisionObject* o);
    void refresh(ColliderRec& c, ColliderId id);
    // Removes the broadphase pair of two colliders that are whole objects (their own, or a
    // direct body's) and wakes what re-adding them would; false where that cannot be done.
    bool dropPair(ColliderRec& a, ColliderRec& b);
    void setPose(BodyId id, Vec3 position, Quat rotation, bool beforeStep);
    void syncTriggers(BodyRec& b);
    void updateListening(BodyRec& b);
    /// Whether any collider of a Bullet object listens to `what` (Listening bits).
    bool objectListens(const btCollisionObject* o, uint8_t what) const;
    void wakeTouching(btCollisionObject* o);
    /// Calls f(proxy) for every broadphase proxy whose bounds meet the box.
    template <class F> void eachProxy(const btVector3& lo, const btVector3& hi, F&& f) const;

    std::optional<ColliderId> createMoverCollider(float radius, float height, int layer, uint64_t user,
                                                  Vec3 center);
    void destroyColliderNow(ColliderId id);
    std::optional<SweepHit> sweepMover(ColliderId mover, Vec3 from, Vec3 to) const;
    std::vector<Penetration> moverPenetrations(ColliderId mover) const;
    /// Normal of the first surface that would block the mover on a ray from `from` down by `length`.
    std::optional<Vec3> moverGroundNormal(ColliderId mover, Vec3 from, float length) const;

    void collectEvents();

    /// Bullet's ray test with our own exact answer for boxes, spheres and capsules, which
    /// Bullet casts as general convex shapes (iteratively, some thousands of steps).
    /// `clearOfStart`, when given, is set before each needsCollision call to whether the
    /// ray hits that candidate by the exact test and starts clearly (1 mm) outside it, so
    /// that the callback can leave out its own start-inside test.
    void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
                 bool* clearOfStart = nullptr) const;
};

template <class Also>
bool PhysicsWorldImpl::queryMayAccept(const btCollisionObject* o, const QueryFilter& f, Also&& also) const {
    auto test = [&](ColliderId id) {
        const ColliderRec* c = collider(id);
        return c && queryAccepts(*c, id, f) && also(id, *c);
    };
    if (o->getUserIndex2() == kObjectBody) {
        for (ColliderId id : bodies[size_t(o->getUserIndex())]->children)
            if (test(id)) return true;
        return false;
    }
    if (o->getUserIndex2() == kObjectCollider) return test(colliderId(uint32_t(o->getUserIndex())));
    return false;
}

} // namespace vorgo::phys
