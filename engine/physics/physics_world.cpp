/*
 * Puts handles over a Bullet world: a method looks its BodyId or ColliderId up in the shared impl_
 * and, when the handle is stale, does nothing or returns a neutral value. A step applies kinematic
 * targets, constant forces and drag, runs Bullet once, moves the triggers after the bodies and
 * then gathers the events that the getters hand out. Edits that change what may collide, or how
 * Bullet sorts an object, put that object through the Bullet world again by refresh or
 * rebuildBody. Ray casts, sweeps and overlap tests share one pattern: a collector turns Bullet's
 * objects back into handles, applies the QueryFilter and, for casts, leaves out what the cast
 * starts in.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/geometry.h"
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>

namespace vorgo::phys {

namespace {

// NaN and infinity fail as well as zero and negatives, so a value that passes can be divided by or
// used as a size.
bool finitePositive(float v) { return std::isfinite(v) && v > 0; }

// Whether a shape posed at `to` instead of `from` fills the same space: a sphere that
// stayed put, or a capsule that only turned about its own axis (a walking body's turn).
bool fillsSameSpace(const btCollisionShape& shape, const btTransform& from, const btTransform& to) {
    // Compared in squared form, so no root is taken: a shift of 1e-5 is 1e-10 in length2(). The
    // same bound serves for the axis below, where it limits the change of a unit vector.
    constexpr float kSame = 1e-5f;
    if ((to.getOrigin() - from.getOrigin()).length2() > kSame * kSame) return false;
    const int type = shape.getShapeType();
    if (type == SPHERE_SHAPE_PROXYTYPE) return true;
    if (type != CAPSULE_SHAPE_PROXYTYPE) return false;
    const int up = static_cast<const btCapsuleShape&>(shape).getUpAxis();
    // A column of the basis is one local axis in world space. Comparing only the long axis lets a
    // turn about it pass. A capsule turned upside down counts as changed although it fills the
    // same space; that costs no more than a needless wake.
    return (to.getBasis().getColumn(up) - from.getBasis().getColumn(up)).length2() <= kSame * kSame;
}

// Builds the Bullet shape of a collider; fails on degenerate input.
bool buildShape(ColliderRec& c) {
    if (auto* box = std::get_if<BoxShape>(&c.desc)) {
        Vec3 h = box->halfExtents;
        if (!finitePositive(h.x) || !finitePositive(h.y) || !finitePositive(h.z)) return false;
        // A plank with half extents 1, 0.02, 1 gets a margin of 0.01, while a cube of 0.5 keeps
        // 0.04. Bullet's box counts the margin inward, so the outer size stays as asked.
        auto shape = std::make_unique<btBoxShape>(toBt(h));
        // Thin boxes (walls, planks) need a margin that fits inside them.
        shape->setMargin(std::min({0.04f, h.x * 0.5f, h.y * 0.5f, h.z * 0.5f}));
        c.shape = std::move(shape);
        return true;
    }
    if (auto* s = std::get_if<SphereShape>(&c.desc)) {
        if (!finitePositive(s->radius)) return false;
        c.shape = std::make_unique<btSphereShape>(s->radius);
        return true;
    }
    if (auto* cap = std::get_if<CapsuleShape>(&c.desc)) {
        // The negated test makes a NaN height fail too. Zero passes, because the next line raises
        // it.
        if (!finitePositive(cap->radius) || !(cap->height >= 0)) return false;
        // A height less than the two caps becomes a sphere: radius 0.5 with height 0.6 is stored
        // as 1.0. The raised value goes back into desc, so closestPoint() measures the same
        // capsule that Bullet has. Bullet wants only the straight part, so radius 0.5 with height
        // 2 is passed on as 1.
        cap->height = std::max(cap->height, 2 * cap->radius);
        c.shape = std::make_unique<btCapsuleShape>(cap->radius, cap->height - 2 * cap->radius);
        return true;
    }
    if (auto* mesh = std::get_if<MeshShape>(&c.desc)) {
        if (mesh->indices.size() < 3 || mesh->indices.size() % 3 != 0) return false;
        // Bullet does not check indices against the vertex count; one out of range would make it
        // read past the array.
        for (uint32_t i : mesh->indices)
            if (i >= mesh->vertices.size()) return false;
        for (Vec3 v : mesh->vertices) {
            c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
        }
        // The triangle array keeps pointers into meshVertices and meshIndices instead of copying
        // them. Both vectors must stay in the record, unchanged in size, for as long as the shape
        // lives.
        c.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
        c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            int(c.meshIndices.size() / 3), c.meshIndices.data(), int(3 * sizeof(int)), int(mesh->vertices.size()),
            c.meshVertices.data(), int(3 * sizeof(float)));
        // The shape in turn refers to meshArray, so the record holds that as well. The flag asks
        // for a quantized, more compact tree.
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
        return true;
    }
    if (auto* f = std::get_if<HeightFieldShape>(&c.desc)) {
        // Two samples each way make the smallest grid with a cell in it. The product is taken in
        // size_t, so large counts do not overflow int before the comparison. A grid that passes is
        // never empty, which the minimum and maximum below rely on.
        if (f->countX < 2 || f->countZ < 2 || f->heights.size() != size_t(f->countX) * size_t(f->countZ) ||
            !finitePositive(f->spacingX) || !finitePositive(f->spacingZ))
            return false;
        auto [lo, hi] = std::minmax_element(f->heights.begin(), f->heights.end());
        float minH = *lo, maxH = *hi;
        // Bullet reads the heights in place, from the vector inside c.desc. The record must
        // therefore not be copied or moved to another address once its shape is built;
        // createCollider() moves only the unique_ptr that holds it.
        auto shape = std::make_unique<btHeightfieldTerrainShape>(f->countX, f->countZ, f->heights.data(), minH, maxH,
                                                                 1, false);
        shape->setLocalScaling(btVector3(f->spacingX, 1, f->spacingZ));
        c.shape = std::move(shape);
        // Bullet centres the grid on its bounds; ours starts at the collider's origin.
        c.offsetShape = true;
        // With 5 samples at spacing 2 the grid is 8 long, so the centre lies 4 along x; heights
        // from 1 to 3 put it at y = 2.
        c.shapeOffset.setOrigin(btVector3((f->countX - 1) * f->spacingX * 0.5f, (minH + maxH) * 0.5f,
                                          (f->countZ - 1) * f->spacingZ * 0.5f));
        return true;
    }
    return false;
}

// Returns a unit vector, or the zero vector when the length is too small to divide by or is NaN.
// The casts take zero as "no direction" and find nothing.
Vec3 safeDirection(Vec3 d) {
    float len = d.length();
    return len > 1e-9f ? d / len : Vec3{};
}

} // namespace

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<PhysicsWorldImpl>(settings)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete PhysicsWorldImpl to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

// --- Simulation ---

void PhysicsWorld::step(float dt) {
    PhysicsWorldImpl& w = *impl_;
    // A NaN dt ends up here too. No time passes and no events are gathered, but the bounds that
    // setPoseBeforeStep() put off are still brought up to date.
    if (!(dt > 0)) return w.flushPendingBounds();
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        BodyRec& b = *w.bodies[i];
        if (!b.alive) continue;
        btRigidBody* rb = b.rigid.get();
        if (b.kinematic) {
            // Bullet works out the velocity of the kinematic bodies in its world; for the
            // others it is worked out when asked, from where the body was before this step.
            const bool outside = !rb->isInWorld();
            if (outside) {
                // Has to come before the target is applied: afterwards the old pose is lost and
                // the body would seem not to have moved. With no target the two poses stay equal,
                // which gives a velocity of zero.
                rb->setInterpolationWorldTransform(rb->getWorldTransform());
                b.velocityStep = dt;
            }
            if (b.kinematicTarget) {
                // A target is good for one step. Once it is cleared the body stays where it is
                // until moveKinematic() is called again.
                rb->setWorldTransform(*b.kinematicTarget);
                b.kinematicTarget.reset();
                w.updateAabb(rb);
                w.syncTriggers(b);
            }
        } else {
            const ConstantForce& k = b.constant;
            // The zero case is skipped because activate() would otherwise keep such a body awake
            // for ever.
            if (k != ConstantForce{}) {
                // The relative parts are turned from body axes into world axes: on a body turned
                // by +90 degrees about y, a relative force along z pushes along world x. Bullet
                // clears its forces after each step, so they are applied anew every time.
                btMatrix3x3 basis = b.objectTransform().getBasis();
                rb->activate();
                rb->applyCentralForce(toBt(k.force) + basis * toBt(k.relativeForce));
                rb->applyTorque(toBt(k.torque) + basis * toBt(k.relativeTorque));
            }
            if (rb->isActive()) {
                // Dividing can slow a body but never turn it round. Drag 1 with dt 0.02 keeps
                // about 0.98 of the velocity; drag 100 keeps 1/3, where a factor of 1 - drag * dt
                // would give -1.
                rb->setLinearVelocity(rb->getLinearVelocity() * (1.0f / (1.0f + b.drag * dt)));
                rb->setAngularVelocity(rb->getAngularVelocity() * (1.0f / (1.0f + b.angularDrag * dt)));
                // Bullet's implicit gyroscopic term comes out exactly zero for a body that does
                // not turn (a walker's capsule, its rotation frozen); its solve is spared then.
                const int flags = rb->getFlags();
                rb->setFlags(rb->getAngularVelocity().isZero() ? flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                                                               : flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            }
            // Kept now because contact events report the velocity from before the step, and after
            // Bullet has run the contacts have already changed it. Drag is in it; the forces of
            // this step are not.
            b.stepVelocity = toVec(rb->getLinearVelocity());
        }
        // A body's triggers follow it when it is posed (setPose), moved to its kinematic
        // target (above) or moved by Bullet (below): nothing else moves them.
    }
    // Zero substeps makes Bullet run a single step of exactly dt, with no leftover time carried
    // over and no interpolated poses.
    w.world->stepSimulation(dt, 0, dt);
    w.flushPendingBounds(); // a step too short for Bullet to run its collision detection
    // Runs after Bullet, when the poses are final, and before collectEvents(), so that events see
    // the triggers where their bodies now are. Sleeping bodies did not move, and kinematic ones
    // had their triggers moved above.
    for (auto& b : w.bodies)
        if (b->alive && !b->kinematic && b->rigid->isActive()) w.syncTriggers(*b);
    w.collectEvents();
}

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->settings.gravity = g;
    impl_->world->setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b->alive && !b->kinematic) b->rigid->activate();
}
Vec3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }
float PhysicsWorld::fixedTimeStep() const { return impl_->settings.fixedTimeStep; }
void PhysicsWorld::setFixedTimeStep(float dt) {
    // Zero, negative and NaN values leave the old step in place. step() runs on the dt it is
    // given, not on this; here it scales the Acceleration mode of addTorque().
    if (dt > 0) impl_->settings.fixedTimeStep = dt;
}
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->triggerEvents; }
const std::vector<ContactEvent>& PhysicsWorld::contactEvents() const { return impl_->contactEvents; }

std::vector<ColliderId> PhysicsWorld::triggerPartners(ColliderId c) const {
    std::vector<ColliderId> out;
    // A pair is stored once, with the collider on either side, so both sides are compared. The
    // scan goes through all trigger pairs of the world, so its cost grows with their number and
    // not with the partners found.
    for (const TriggerPair& p : impl_->triggerPairs) {
        if (p.trigger == c) out.push_back(p.other);
        else if (p.other == c) out.push_back(p.trigger);
    }
    return out;
}

std::vector<ColliderId> PhysicsWorld::contactPartners(ColliderId c) const {
    std::vector<ColliderId> out;
    for (const ContactPair& p : impl_->contactPairs) {
        if (p.a == c) out.push_back(p.b);
        else if (p.b == c) out.push_back(p.a);
    }
    return out;
}

// --- Layers ---

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    // Returning when nothing changes matters, since a real change puts every collider and body
    // through Bullet again.
    if (layersCollide(a, b) == collide) return;
    auto& m = impl_->matrix;
    if (collide) {
        // The matrix is kept symmetric, because layersCollide() reads only one of the two bits.
        // For layers 3 and 5, row 3 gets bit 5 and row 5 gets bit 3.
        m[size_t(a)] |= layerBit(b);
        m[size_t(b)] |= layerBit(a);
    } else {
        m[size_t(a)] &= ~layerBit(b);
        m[size_t(b)] &= ~layerBit(a);
    }
    // Existing pairs were filtered with the old matrix: put everything through again.
    for (uint32_t i = 0; i < impl_->colliders.size(); ++i) {
        ColliderRec& c = *impl_->colliders[i];
        // Covers the colliders that have a Bullet object of their own; those that are part of a
        // body's shape are covered by rebuilding the bodies below.
        if (c.alive && c.inWorld) {
            impl_->detach(c);
            impl_->attach(c, impl_->colliderId(i));
        }
    }
    for (auto& body : impl_->bodies)
        if (body->alive) impl_->rebuildBody(*body);
}
bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return impl_->matrix[size_t(a)] & layerBit(b);
}
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->settings.queriesHitTriggers = hit; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->settings.queriesHitTriggers; }

// --- Bodies ---

std::optional<BodyId> PhysicsWorld::createBody(const BodySettings& s) {
    // A kinematic body is accepted with any mass, as it does not take part as a mass; a dynamic
    // one needs a real one.
    if (!s.kinematic && !finitePositive(s.mass)) return std::nullopt;
    PhysicsWorldImpl& w = *impl_;
    uint32_t slot;
    // A reused slot still carries the generation that destroyBody() raised, so handles of the
    // former body do not match the new one. Its other fields were reset there, which is why only
    // the settings are filled in below.
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = uint32_t(w.bodies.size());
        // Each record sits behind its own unique_ptr, so a BodyRec pointer stays good when the
        // vector grows.
        w.bodies.push_back(std::make_unique<BodyRec>());
    }
    BodyRec& b = *w.bodies[slot];
    b.alive = true;
    // Gives a kinematic body made without a usable mass something to weigh if setKinematic() makes
    // it dynamic later.
    b.mass = finitePositive(s.mass) ? s.mass : 1.0f;
    b.kinematic = s.kinematic;
    b.useGravity = s.useGravity;
    // Negative drag would make the factor in step() larger than 1 and speed the body up.
    b.drag = std::max(s.drag, 0.0f);
    b.angularDrag = std::max(s.angularDrag, 0.0f);
    b.freezeRotation = s.freezeRotation;
    b.continuous = s.continuous;
    b.userValue = s.userValue;
    b.compound = std::make_unique<btCompoundShape>();
    // There is no motion state (the nullptr), so Bullet takes the start pose from
    // m_startWorldTransform and the pose is read from the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
    info.m_startWorldTransform = toBt(s.position, s.rotation);
    info.m_friction = 0.6f;
    info.m_rollingFriction = 0.0f;
    b.rigid = std::make_unique<btRigidBody>(info);
    // These two lead from a Bullet object back to its record: the slot, and a tag for the kind of
    // object. childIndexOf() relies on the tag to recognise a body.
    b.rigid->setUserIndex(int(slot));
    b.rigid->setUserIndex2(kObjectBody);
    b.rigid->setSleepingThresholds(0.1f, 0.1f);
    // The mode must be settled first, because Bullet sorts a body into static, kinematic or
    // dynamic at the moment it is added.
    w.applyBodyMode(b);
    w.addBodyToWorld(b);
    return w.bodyId(slot);
}

void PhysicsWorld::destroyBody(BodyId id) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id);
    if (!b) return;
    // Joints on the body go with it; their owners see the handle go stale.
    for (int i = b->rigid->getNumConstraintRefs(); i-- > 0;) w.world->removeConstraint(b->rigid->getConstraintRef(i));
    w.removeBodyFromWorld(*b);
    // The list is copied and emptied, and each collider is cut loose from the body before it goes.
    // Its removal then cannot change the list being walked or touch the body that is being taken
    // apart.
    std::vector<ColliderId> owned = b->colliders;
    b->colliders.clear();
    for (ColliderId c : owned) {
        if (ColliderRec* rec = w.collider(c)) rec->body = {};
        w.destroyColliderNow(c);
    }
    // The rigid body points at the compound, so it is deleted first.
    b->rigid.reset();
    b->compound.reset();
    // The generation is the one field that outlives the reset. Raised from 2 to 3, say, it makes
    // every handle with generation 2 read as invalid, also after the slot is used again.
    uint32_t generation = b->generation + 1;
    *b = BodyRec{};
    b->generation = generation;
    w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->body(id) != nullptr; }

uint64_t PhysicsWorld::userValue(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->userValue : 0;
}

std::vector<ColliderId> PhysicsWorld::colliders(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->colliders : std::vector<ColliderId>{};
}

Vec3 PhysicsWorld::position(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    // Goes through objectTransform() because Bullet's own transform is in the frame that
    // bulletFrame() makes, which need not sit at the object's origin.
    return b ? toVec(b->objectTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::rotation(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? toQuat(b->objectTransform().getRotation()) : Quat{};
}

BodyPose PhysicsWorld::pose(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    if (!b) return {};
    const btTransform t = b->objectTransform();
    return {toVec(t.getOrigin()), toQuat(t.getRotation())};
}

void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) { impl_->setPose(id, position, rotation, false); }

// For callers that step right afterwards: a dynamic body in the world has its bounds refreshed
// once, at the step, instead of here as well. Other bodies get the same treatment as in setPose().
void PhysicsWorld::setPoseBeforeStep(BodyId id, Vec3 position, Quat rotation) {
    impl_->setPose(id, position, rotation, true);
}

void PhysicsWorldImpl::setPose(BodyId id, Vec3 position, Quat rotation, bool beforeStep) {
    BodyRec* b = body(id);
    if (!b) return;
    // Worked out before anything is written, because the test below compares it with the present
    // pose. What touches the body must also be woken while the body is still in its old place, or
    // things resting on it would stay asleep in mid-air.
    btTransform t = b->bulletFrame(position, rotation);
    // Nothing around a body needs waking when it fills the space it filled before.
    if (b->kinematic || !fillsSameSpace(*b->rigid->getCollisionShape(), b->rigid->getWorldTransform(), t))
        wakeTouching(b->rigid.get());
    // Both transforms are set so that Bullet sees a jump and not a motion: a kinematic body gets
    // no velocity from it. A waiting target is dropped, since the next step would pull the body
    // away from this pose again.
    b->rigid->setWorldTransform(t);
    b->rigid->setInterpolationWorldTransform(t);
    b->kinematicTarget.reset();
    if (!b->kinematic) b->rigid->activate(true);
    // Awake now, a dynamic body has its bounds refreshed at the start of the step.
    if (beforeStep && !b->kinematic && b->rigid->isInWorld()) boundsPending.push_back(id);
    else updateAabb(b->rigid.get());
    syncTriggers(*b);
}

void PhysicsWorld::moveKinematic(BodyId id, Vec3 position, Quat rotation) {
    // The pose is only stored here, and a second call before the step replaces the first. The move
    // happens inside step(), which is what gives the body a velocity; setPose() gives none.
    // Dynamic bodies ignore the call.
    BodyRec* b = impl_->body(id);
    if (b && b->kinematic) b->kinematicTarget = b->bulletFrame(position, rotation);
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    BodyRec* b = impl_->body(id);
    // A kinematic body that is not in Bullet's world gets its velocity worked out only when
    // somebody asks, so this has to come before the read.
    if (b) impl_->settleVelocity(*b);
    return b ? toVec(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
    BodyRec* b = impl_->body(id);
    // The velocity of a kinematic body follows from how it is moved and cannot be set.
    if (!b || b->kinematic) return;
    b->rigid->setLinearVelocity(toBt(v));
    b->rigid->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    BodyRec* b = impl_->body(id);
    if (b) impl_->settleVelocity(*b);
    return b ? toVec(b->rigid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 v) {
    BodyRec* b = impl_->body(id);
    // Frozen bodies must be turned away here: Bullet's angular factor holds back torques, but not
    // an angular velocity that is set directly.
    if (!b || b->kinematic || b->freezeRotation) return;
    b->rigid->setAngularVelocity(toBt(v));
    b->rigid->activate(true);
}

float PhysicsWorld::speed(BodyId id) const { return velocity(id).length(); }

float PhysicsWorld::mass(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRec* b = impl_->body(id);
    if (!b || !finitePositive(mass)) return;
    // Kept for a kinematic body as well, so that it counts once the body becomes dynamic.
    b->mass = mass;
    impl_->updateMassProps(*b);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->kinematic;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic == kinematic) return;
    b->kinematic = kinematic;
    // step() looks at targets only on kinematic bodies. One left behind would lie waiting and move
    // the body when it is made kinematic again.
    b->kinematicTarget.reset();
    // Bullet sorts bodies into static, kinematic and dynamic when they are added.
    impl_->rebuildBody(*b);
}

bool PhysicsWorld::usesGravity(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
    BodyRec* b = impl_->body(id);
    if (!b || b->useGravity == use) return;
    b->useGravity = use;
    // Both the flag and the value are needed. The flag keeps the world from giving the body its
    // gravity later on; setGravity() replaces the gravity the body already holds.
    int flags = b->rigid->getFlags();
    b->rigid->setFlags(use ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    b->rigid->setGravity(use ? impl_->world->getGravity() : btVector3(0, 0, 0));
    if (!b->kinematic) b->rigid->activate(true);
}

float PhysicsWorld::drag(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->drag : 0.0f;
}
void PhysicsWorld::setDrag(BodyId id, float drag) {
    if (BodyRec* b = impl_->body(id)) b->drag = std::max(drag, 0.0f);
}
float PhysicsWorld::angularDrag(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->angularDrag : 0.0f;
}
void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    if (BodyRec* b = impl_->body(id)) b->angularDrag = std::max(drag, 0.0f);
}

bool PhysicsWorld::freezesRotation(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->freezeRotation;
}

void PhysicsWorld::setFreezeRotation(BodyId id, bool freeze) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    if (b->freezeRotation == freeze) return;
    b->freezeRotation = freeze;
    // A zero factor stops torques and contacts from turning the body, but leaves the spin it
    // already has, so that is cleared separately.
    b->rigid->setAngularFactor(freeze ? 0.0f : 1.0f);
    if (freeze) b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    // Whether the body may use its collider's shape off its origin depends on it.
    if (b->children.size() == 1) impl_->rebuildBody(*b);
}

void PhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    btRigidBody* rb = b->rigid.get();
    // Bullet does not move sleeping bodies, so without this the force would have no effect.
    rb->activate(true);
    btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying first cancels it out: on a mass of 4, an
    // acceleration of 10 goes in as a force of 40 and comes out as 10 again. VelocityChange does
    // the same with an impulse.
    case ForceMode::Acceleration: rb->applyCentralForce(f * b->mass); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb->applyCentralImpulse(f * b->mass); break;
    }
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vec3 force, Vec3 point, ForceMode mode) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    btRigidBody* rb = b->rigid.get();
    rb->activate(true);
    btVector3 f = toBt(force);
    // The lever arm runs from the centre of mass to the point, in world axes. At the centre it is
    // zero and the body does not turn; a push along x one unit above the centre also turns it
    // about negative z.
    btVector3 rel = toBt(point) - rb->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: rb->applyForce(f, rel); break;
    case ForceMode::Acceleration: rb->applyForce(f * b->mass, rel); break;
    case ForceMode::Impulse: rb->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: rb->applyImpulse(f * b->mass, rel); break;
    }
}

void PhysicsWorld::addTorque(BodyId id, Vec3 torque, ForceMode mode) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    btRigidBody* rb = b->rigid.get();
    rb->activate(true);
    btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force: rb->applyTorque(t); break;
    case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
    // These two ignore the inertia: they change the angular velocity directly.
    case ForceMode::Acceleration:
        // Takes effect at once, as the change one fixed step would bring: 10 with a step of 0.02
        // adds 0.2 to the angular velocity. The step comes from the settings, so
        // setFixedTimeStep() has to agree with the dt passed to step(). The angular factor keeps a
        // frozen body from turning.
        rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor() * impl_->settings.fixedTimeStep);
        break;
    case ForceMode::VelocityChange:
        rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
        break;
    }
}

void PhysicsWorld::setConstantForce(BodyId id, const ConstantForce& force) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    // Replaces the former force; a zero one ends it. It is stored on a kinematic body too and
    // starts to act when the body becomes dynamic.
    b->constant = force;
    if (!b->kinematic) b->rigid->activate(true);
}

ConstantForce PhysicsWorld::constantForce(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->constant : ConstantForce{};
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    // Kinematic bodies never count as asleep. A body that Bullet has only marked as wanting to
    // sleep is still active, and so still awake here.
    return b && !b->kinematic && !b->rigid->isActive();
}

void PhysicsWorld::wakeUp(BodyId id) {
    BodyRec* b = impl_->body(id);
    if (b && !b->kinematic) b->rigid->activate(true);
}

void PhysicsWorld::sleep(BodyId id) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    // The velocities are cleared because Bullet keeps them through sleep, and the body would move
    // on with them when woken.
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

// --- Colliders ---

std::optional<ColliderId> PhysicsWorld::createCollider(const ColliderSettings& s, BodyId bodyId) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = nullptr;
    // A null handle asks for a static collider, but a stale one is an error: it must not quietly
    // leave a static collider in the place of one meant for a body.
    if (!bodyId.isNull()) {
        b = w.body(bodyId);
        if (!b) return std::nullopt;
        if (std::holds_alternative<MeshShape>(s.shape) || std::holds_alternative<HeightFieldShape>(s.shape))
            return std::nullopt;
    }
    // The record is finished before a slot is taken, so a shape that cannot be built leaves the
    // tables as they were.
    auto rec = std::make_unique<ColliderRec>();
    rec->desc = s.shape;
    if (!buildShape(*rec)) return std::nullopt;
    uint32_t slot;
    if (!w.freeColliders.empty()) {
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
        // The new record replaces the old one whole, so the slot's generation has to be carried
        // across; otherwise handles to the former collider could match again.
        rec->generation = w.colliders[slot]->generation;
        w.colliders[slot] = std::move(rec);
    } else {
        slot = uint32_t(w.colliders.size());
        w.colliders.push_back(std::move(rec));
    }
    ColliderRec& c = *w.colliders[slot];
    c.alive = true;
    w.setFrame(c, s.center, s.rotation);
    c.body = b ? bodyId : BodyId{};
    // Clamped here, so layer 40 becomes 31, whereas setLayer() ignores a layer out of range.
    c.layer = std::clamp(s.layer, 0, kLayerCount - 1);
    c.trigger = s.trigger;
    c.enabled = s.enabled;
    c.stationary = s.stationary || !b; // static colliders rest until told otherwise
    c.listens = s.listens;
    c.userValue = s.userValue;
    ColliderId id = w.colliderId(slot);
    if (b) b->colliders.push_back(id);
    // Comes last, since it puts the collider into Bullet according to the fields set above and the
    // body's list.
    w.refresh(c, id);
    return id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    const ColliderRec* c = impl_->collider(id);
    // A mover's capsule is a collider as well, but it goes with its mover and cannot be destroyed
    // here. The setters for enabled, trigger, stationary and local pose refuse it too; setLayer()
    // and setListening() do not.
    if (c && !c->mover) impl_->destroyColliderNow(id);
}

bool PhysicsWorld::isValid(ColliderId id) const { return impl_->collider(id) != nullptr; }

uint64_t PhysicsWorld::userValue(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? c->userValue : 0;
}

BodyId PhysicsWorld::bodyOf(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? c->body : BodyId{};
}

bool PhysicsWorld::isStatic(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && impl_->isStaticCollider(*c);
}

bool PhysicsWorld::isEnabled(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && c->enabled;
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    ColliderRec* c = impl_->collider(id);
    // An unchanged value returns early, so callers may set it every frame without the collider
    // going through Bullet again.
    if (!c || c->mover || c->enabled == enabled) return;
    c->enabled = enabled;
    impl_->refresh(*c, id);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && c->trigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
    ColliderRec* c = impl_->collider(id);
    if (!c || c->mover || c->trigger == trigger) return;
    c->trigger = trigger;
    impl_->refresh(*c, id);
}

void PhysicsWorld::setStationary(ColliderId id, bool stationary) {
    ColliderRec* c = impl_->collider(id);
    if (!c || c->mover || c->stationary == stationary) return;
    c->stationary = stationary;
    impl_->refresh(*c, id);
}

void PhysicsWorld::setListening(ColliderId id, uint8_t listens) {
    ColliderRec* c = impl_->collider(id);
    if (!c || c->listens == listens) return;
    c->listens = listens;
    if (BodyRec* b = impl_->body(c->body)) impl_->updateListening(*b);
}

uint8_t PhysicsWorld::listening(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? c->listens : uint8_t(kListenNone);
}

int PhysicsWorld::layer(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
    ColliderRec* c = impl_->collider(id);
    if (!c || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
    c->layer = layer;
    impl_->refresh(*c, id);
}

void PhysicsWorld::setLocalPose(ColliderId id, Vec3 center, Quat rotation) {
    ColliderRec* c = impl_->collider(id);
    if (!c || c->mover) return;
    impl_->setFrame(*c, center, rotation);
    // Three cases. A body that uses the collider's shape directly has its own Bullet frame tied to
    // this pose and is rebuilt. A child of a compound is moved in place, after which mass
    // properties and bounds must follow. A collider with its own Bullet object has that object
    // moved. In none of these cases, only the stored frame changes and counts later.
    if (BodyRec* b = impl_->body(c->body); b && c->childIndex >= 0 && b->direct) {
        impl_->rebuildBody(*b);
    } else if (b && c->childIndex >= 0) {
        b->compound->updateChildTransform(c->childIndex, c->frame, true);
        impl_->updateMassProps(*b);
        impl_->updateAabb(b->rigid.get());
        if (!b->kinematic) b->rigid->activate(true);
    } else if (c->inWorld) {
        // Before the move, as in setPose(): what rests against the old place has to wake.
        impl_->wakeTouching(c->object.get());
        // The collider's pose and that of its Bullet object can differ: a height field's object is
        // centred on the grid, while the collider's origin is at sample (0, 0).
        btTransform t = impl_->objectFrame(*c, impl_->colliderWorld(*c));
        c->object->setWorldTransform(t);
        c->object->setInterpolationWorldTransform(t);
        if (c->trigger) impl_->updateTriggerAabb(c->object.get());
        else impl_->world->updateSingleAabb(c->object.get());
    }
}

Vec3 PhysicsWorld::worldPosition(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? toVec(impl_->colliderWorld(*c).getOrigin()) : Vec3{};
}

Quat PhysicsWorld::worldRotation(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? toQuat(impl_->colliderWorld(*c).getRotation()) : Quat{};
}

void PhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
    ColliderRec* ca = impl_->collider(a);
    ColliderRec* cb = impl_->collider(b);
    // Asking for the state already in force ends here, which also keeps a handle from being listed
    // twice.
    if (!ca || !cb || a == b || isIgnoringCollision(a, b) == ignore) return;
    auto edit = [ignore](std::vector<ColliderId>& list, ColliderId other) {
        // The lists stay sorted: a handle goes in at its lower bound, and erasing keeps the order.
        if (ignore) list.insert(std::lower_bound(list.begin(), list.end(), other), other);
        else std::erase(list, other);
    };
    // Each side lists the other, so a look at either one's list is enough; isIgnoringCollision()
    // reads only the first collider's.
    edit(ca->ignores, b);
    edit(cb->ignores, a);
    // Pairs already in the broadphase were admitted under the old rule. Ignoring only has
    // to drop the one pair of the two, when each is a broadphase object of its own (a
    // walker's feet ignoring its body at every scene start: re-adding both would rebuild
    // the body and search the whole pair cache twice).
    if (ignore && impl_->dropPair(*ca, *cb)) return;
    // Allowing a pair again always comes this way: Bullet never admitted it, so there is nothing
    // to edit, and both colliders must be paired anew.
    impl_->refresh(*ca, a);
    impl_->refresh(*cb, b);
}

bool PhysicsWorld::isIgnoringCollision(ColliderId a, ColliderId b) const {
    const ColliderRec* ca = impl_->collider(a);
    return ca && impl_->ignored(*ca, b);
}

std::optional<Vec3> PhysicsWorld::closestPoint(ColliderId id, Vec3 point) const {
    const ColliderRec* c = impl_->collider(id);
    if (!c) return std::nullopt;
    btTransform frame = impl_->colliderWorld(*c);
    // The shape in desc is given in the collider's own frame, so the point is taken into that
    // frame and the answer brought back at the end. Height fields need no shift here, as this
    // frame starts at sample (0, 0) and not at Bullet's centre.
    Vec3 local = toVec(frame.invXform(toBt(point)));
    std::optional<Vec3> q;
    if (auto* box = std::get_if<BoxShape>(&c->desc)) q = geometry::closestOnBox(*box, local);
    else if (auto* s = std::get_if<SphereShape>(&c->desc)) q = geometry::closestOnSphere(*s, local);
    else if (auto* cap = std::get_if<CapsuleShape>(&c->desc)) q = geometry::closestOnCapsule(*cap, local);
    else if (auto* m = std::get_if<MeshShape>(&c->desc)) q = geometry::closestOnMesh(*m, local);
    else if (auto* f = std::get_if<HeightFieldShape>(&c->desc)) q = geometry::closestOnHeightField(*f, local);
    if (!q) return std::nullopt;
    return toVec(frame * toBt(*q));
}

std::optional<float> PhysicsWorld::heightAt(ColliderId id, float x, float z) const {
    const ColliderRec* c = impl_->collider(id);
    if (!c) return std::nullopt;
    auto* f = std::get_if<HeightFieldShape>(&c->desc);
    if (!f) return std::nullopt;
    btTransform frame = impl_->colliderWorld(*c);
    // Only the heading of the terrain matters for the local x and z.
    btVector3 local = frame.invXform(btVector3(x, frame.getOrigin().y(), z));
    std::optional<float> h = geometry::heightFieldHeight(*f, local.x(), local.z());
    if (!h) return std::nullopt;
    // For an unturned terrain at (10, 5, 0), world x = 12 looks up local x = 2; a height of 3
    // there gives 8.
    return (frame * btVector3(local.x(), *h, local.z())).y();
}

// --- Queries ---

namespace {

// Gives -1 for an object that is a single collider, so that the triangle number of a mesh is not
// taken for a child of a body.
int childIndexOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    // For compounds Bullet reports the child in the triangle index; other shapes use it for triangles.
    return o->getUserIndex2() == kObjectBody && info ? info->m_triangleIndex : -1;
}

// Bullet first asks needsCollision() about a candidate and then reports its hits to
// addSingleResult(). The fraction returned there is the limit for later hits: the nearest-hit
// search lowers it each time, while the search for all hits leaves it alone.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorldImpl& w;
    QueryFilter filter;
    btVector3 from, to;
    float length;
    bool all;
    std::vector<RaycastHit> hits; // every hit
    std::optional<RaycastHit> best; // or the nearest

    RayCollector(const PhysicsWorldImpl& wi, const QueryFilter& f, btVector3 a, btVector3 b, float len, bool everyHit)
        : w(wi), filter(f), from(a), to(b), length(len), all(everyHit) {}

    // The collider that the last needsCollision found the ray may hit; its hit needs no
    // second look.
    mutable const btCollisionObject* acceptedObject = nullptr;
    // Holds a single collider, though a body may have several. A hit on another child of the same
    // body does not match it and goes through the full checks in addSingleResult().
    mutable ColliderId accepted;
    // Set by the ray walk: the ray starts clearly outside the candidate it hit exactly.
    bool clearOfStart = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // What the ray starts in is left out here, before Bullet works out the hit: a
        // caster's own collider costs a convex cast otherwise.
        const Vec3 origin = toVec(from);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const bool may = w.queryMayAccept(object, filter, [&](ColliderId id, const ColliderRec& c) {
            if (!clearOfStart && w.startsInside(c, origin, 0)) return false;
            accepted = id;
            return true;
        });
        // Cleared on a refusal, so that an earlier acceptance cannot vouch for a later object.
        acceptedObject = may ? object : nullptr;
        return may;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderId id = w.resolve(r.m_collisionObject, childIndexOf(r.m_collisionObject, r.m_localShapeInfo));
        const bool checked = r.m_collisionObject == acceptedObject && id == accepted;
        // Returning the present fraction drops the hit without shortening the ray, so what lies
        // behind can still be found.
        if (!checked && !w.queryAccepts(id, filter)) return m_closestHitFraction;
        const ColliderRec& c = *w.collider(id);
        if (!checked && w.startsInside(c, toVec(from), 0)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 at the origin to 1 at the end: 0.25 on a ray of length 40 is a
        // distance of 10.
        RaycastHit hit{id, c.body, c.userValue, toVec(from.lerp(to, r.m_hitFraction)), toVec(n.normalized()),
                       r.m_hitFraction * length};
        // A mesh can report several triangles along the ray, so the list may hold a collider more
        // than once; raycastAll() sorts that out.
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        best = hit;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

// Works like RayCollector for the nearest hit only, but keeps no note of what was accepted: each
// reported hit is checked again.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorldImpl& w;
    QueryFilter filter;
    btVector3 from, to;
    float radius, length;
    std::optional<RaycastHit> best;

    SweepCollector(const PhysicsWorldImpl& wi, const QueryFilter& f, btVector3 a, btVector3 b, float r, float len)
        : w(wi), filter(f), from(a), to(b), radius(r), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A sphere that starts overlapping a convex collider never hits it: leave it out
        // before Bullet runs its penetration solver on the pair.
        const Vec3 origin = toVec(from);
        return w.queryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter,
                                [&](ColliderId, const ColliderRec& c) { return !w.startsInside(c, origin, radius); });
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderId id = w.resolve(r.m_hitCollisionObject, childIndexOf(r.m_hitCollisionObject, r.m_localShapeInfo));
        if (!w.queryAccepts(id, filter)) return m_closestHitFraction;
        const ColliderRec& c = *w.collider(id);
        bool concave = std::holds_alternative<MeshShape>(c.desc) || std::holds_alternative<HeightFieldShape>(c.desc);
        // A mesh or height field is a surface without an inside to test, so there a hit at
        // fraction 0 stands for starting in contact. Other shapes are tested against the sphere at
        // its start.
        if (concave ? r.m_hitFraction <= 0 : w.startsInside(c, toVec(from), radius))
            return m_closestHitFraction;
        // Hits need not come nearest first, so they are compared here; of two at the same fraction
        // the first stays.
        if (best && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        n.normalize();
        // The contact point follows from where the centre stopped; Bullet's own point can be off.
        btVector3 center = from.lerp(to, r.m_hitFraction);
        // A sphere of radius 1 cast 20 down from y = 10 onto ground at 0 stops with its centre at
        // y = 1: fraction 0.45, distance 9, and the point one radius against the normal, at y = 0.
        best = RaycastHit{id, c.body, c.userValue, toVec(center - n * radius), toVec(n), r.m_hitFraction * length};
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Gets one call for each contact point between the probe and a candidate, so the same collider can
// be found many times; overlapSphere() removes the repeats.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl& w;
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderId> found;

    OverlapCollector(const PhysicsWorldImpl& wi, const QueryFilter& f, const btCollisionObject* p)
        : w(wi), filter(f), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return w.queryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are close but still apart. Only zero or negative
        // distance counts, so a bare touch is an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the probe is looked for and the object
        // and index are taken from the other side.
        bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        int index = probeIsA ? indexB : indexA;
        ColliderId id = w.resolve(other, other->getUserIndex2() == kObjectBody ? index : -1);
        if (w.queryAccepts(id, filter)) found.push_back(id);
        return 0;
    }
};

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) const {
    Vec3 dir = safeDirection(direction);
    // An infinite distance finds nothing, because the ray is passed to Bullet as two end points
    // and the far one must be finite.
    if (dir == Vec3{} || !finitePositive(maxDistance)) return std::nullopt;
    // The direction has unit length by now, so maxDistance and the hit distances are true lengths:
    // direction (0, 0, 5) with a distance of 10 ends 10 away, not 50.
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    RayCollector cb(*impl_, filter, from, to, maxDistance, false);
    // The ray walk sets clearOfStart in the collector while it runs, to spare the test for a start
    // inside the candidate.
    impl_->rayTest(from, to, cb, &cb.clearOfStart);
    return cb.best;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) const {
    Vec3 dir = safeDirection(direction);
    if (dir == Vec3{} || !finitePositive(maxDistance)) return {};
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    RayCollector cb(*impl_, filter, from, to, maxDistance, true);
    impl_->rayTest(from, to, cb, &cb.clearOfStart);
    std::vector<RaycastHit>& hits = cb.hits;
    // Sorting by collider and then distance puts each collider's nearest hit first, and unique
    // keeps just that one. Hits A at 3, B at 5 and A at 7 become A3, A7, B5 and then A3, B5.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.collider != b.collider ? a.collider < b.collider : a.distance < b.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& a, const RaycastHit& b) { return a.collider == b.collider; }),
               hits.end());
    // Puts the hits nearest first. The stable sort leaves equal distances in handle order, so the
    // result does not depend on the order Bullet found them in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   const QueryFilter& filter) const {
    Vec3 dir = safeDirection(direction);
    if (dir == Vec3{} || !finitePositive(maxDistance) || !finitePositive(radius)) return std::nullopt;
    btSphereShape sphere(radius);
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    SweepCollector cb(*impl_, filter, from, to, radius, maxDistance);
    impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb);
    return cb.best;
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(Vec3 center, float radius, const QueryFilter& filter) const {
    if (!finitePositive(radius)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    probe.setUserIndex2(0);
    OverlapCollector cb(*impl_, filter, &probe);
    impl_->world->contactTest(&probe, cb);
    // Equal handles must be neighbours for unique to remove them. The result is therefore ordered
    // by handle, not by distance.
    std::sort(cb.found.begin(), cb.found.end());
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return cb.found;
}

// --- Debug ---

namespace {
// Stands in as Bullet's drawer and keeps the lines it is asked to draw. The empty methods are
// there because the interface demands them; the mode limits the drawing to wireframes.
class LineCollector : public btIDebugDraw {
public:
    std::vector<DebugLine> lines;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        lines.push_back({toVec(from), toVec(to), Color(color.x(), color.y(), color.z())});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }
};
} // namespace

std::vector<DebugLine> PhysicsWorld::debugLines() const {
    LineCollector drawer;
    impl_->world->setDebugDrawer(&drawer);
    impl_->world->debugDrawWorld();
    // The drawer lives on this stack frame, so the world must let go of it before returning.
    impl_->world->setDebugDrawer(nullptr);
    // The move has to be spelled out: a member of a local object is copied on return otherwise.
    return std::move(drawer.lines);
}

} // namespace vorgo::phys
