/*
 * Connects the physics components of a world's game objects to a Bullet world. Components are
 * listed by attach, which for bodies, colliders and movers only marks the system dirty; flush
 * later builds the Bullet objects, and collider ids are mapped back to components through byId_.
 * fixedStep runs one cycle: pushChanges sends over what game code altered, Bullet steps,
 * pullBodies writes poses and velocities back, and dispatch calls the event hooks. Scene queries
 * flush first, so they see components attached since the last step. Handlers may change the world
 * in the middle of this, so lists are copied or walked by index, and ids are cleared before anyone
 * is told.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/physics/character_controller.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_pose.h"

namespace vorgo {

namespace {

// Bullet wants finite rays; nothing in a scene is this far away.
constexpr float kMaxQueryDistance = 1e5f;

// Mirrored objects have negative scale factors, but shape sizes must be positive: (-2, 1, 1) gives
// (2, 1, 1). Flipping a sign therefore does not count as a change of size in pushChanges.
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

Rigidbody* rigidbodyOf(const Collider& c) { return c.attachedRigidbody(); }

// The array's == (a NaN differs), eight floats in two comparisons.
template <class Key> bool sameKey(const Key& a, const Key& b) {
    // The two four-float loads below cover exactly eight values; a shorter key would be read past
    // its end and a longer one compared only in part.
    static_assert(std::tuple_size_v<Key> == 8);
#if defined(__SSE__)
    const __m128 lo = _mm_cmpeq_ps(_mm_loadu_ps(a.data()), _mm_loadu_ps(b.data()));
    const __m128 hi = _mm_cmpeq_ps(_mm_loadu_ps(a.data() + 4), _mm_loadu_ps(b.data() + 4));
    // Each lane gives one mask bit, and the AND keeps it only if both halves match there, so 0xf
    // means all eight floats are equal.
    return _mm_movemask_ps(_mm_and_ps(lo, hi)) == 0xf;
#else
    return a == b;
#endif
}

} // namespace

// Publishes the system to the world, then adopts components that are already live. Nothing is
// built in Bullet here: attach just lists them, and the first flush builds bodies before
// colliders, so the order of the loops does not matter.
PhysicsSystem::PhysicsSystem(World& world, const PhysicsSettings& settings) : world_(world) {
    phys::WorldSettings s;
    s.gravity = settings.gravity;
    // A zero or negative step from the world's clock falls back to 0.02 s, that is 50 steps a
    // second.
    s.fixedTimeStep = world.time().fixedDeltaTime > 0 ? world.time().fixedDeltaTime : 0.02f;
    s.queriesHitTriggers = settings.queriesHitTriggers;
    bullet_ = std::make_unique<phys::PhysicsWorld>(s);
    world_.services().physics = this;
    world_.addSystem(this);
    // Components that went live before the system did.
    for (GameObject* root : world_.roots()) {
        for (auto* rb : root->getComponentsInChildren<Rigidbody>())
            if (rb->created() && rb->isActiveAndEnabled()) attach(*rb);
        for (auto* c : root->getComponentsInChildren<ShapeCollider>())
            if (c->created() && c->isActiveAndEnabled()) attach(*c);
        for (auto* cc : root->getComponentsInChildren<CharacterController>())
            if (cc->created() && cc->isActiveAndEnabled()) attach(*cc);
        for (auto* f : root->getComponentsInChildren<ConstantForce>())
            if (f->created() && f->isActiveAndEnabled()) attach(*f);
    }
}

// Unhooks the components that are still registered, so that a later detach or forget on them sees
// a null system_ and returns. No exit events are sent, and Bullet's own objects are not destroyed
// one by one; bullet_ is a member and is still alive while this body runs, which resetting the
// movers relies on.
PhysicsSystem::~PhysicsSystem() {
    for (auto* c : colliders_) {
        c->system_ = nullptr;
        c->id_ = {};
        c->ownBody_ = {};
        c->body_ = nullptr;
    }
    for (auto* rb : bodies_) {
        rb->system_ = nullptr;
        rb->id_ = {};
    }
    for (auto* cc : movers_) {
        cc->system_ = nullptr;
        cc->mover_.reset(); // it points into the Bullet world
    }
    for (auto* f : forces_) {
        f->system_ = nullptr;
        f->appliedTo_ = {};
    }
    world_.removeSystem(this);
    // Another system may have taken the slot since; it is cleared only if it still names this one.
    if (world_.services().physics == this) world_.services().physics = nullptr;
}

// ---- settings ----

Vec3 PhysicsSystem::gravity() const { return bullet_->gravity(); }
void PhysicsSystem::setGravity(Vec3 g) { bullet_->setGravity(g); }
bool PhysicsSystem::queriesHitTriggers() const { return bullet_->queriesHitTriggers(); }
void PhysicsSystem::setQueriesHitTriggers(bool hit) { bullet_->setQueriesHitTriggers(hit); }

// The interface speaks of ignoring and the Bullet world of colliding, hence the negation here and
// in the getter.
void PhysicsSystem::ignoreLayerCollision(int a, int b, bool ignore) { bullet_->setLayersCollide(a, b, !ignore); }
bool PhysicsSystem::getIgnoreLayerCollision(int a, int b) const { return !bullet_->layersCollide(a, b); }

// The pair list is the lasting record and Bullet's state a copy of it. Bullet ids change whenever
// a collider is rebuilt, serials do not, so applyIgnores can replay the list on each new id.
void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // The smaller serial goes first, so the calls (7, 3) and (3, 7) find the same entry {3, 7} and
    // no pair is stored twice.
    uint32_t lo = std::min(a.serial(), b.serial()), hi = std::max(a.serial(), b.serial());
    auto it = std::find_if(ignores_.begin(), ignores_.end(), [&](const IgnorePair& p) { return p.a == lo && p.b == hi; });
    if (ignore && it == ignores_.end()) ignores_.push_back({lo, hi});
    if (!ignore && it != ignores_.end()) ignores_.erase(it);
    // Comes after the list is updated: a collider built by this flush already picks the pair up.
    // If either side still has no id, the entry waits in the list until that side is built.
    flush();
    phys::ColliderId ia = idOf(a), ib = idOf(b);
    if (!ia.isNull() && !ib.isNull()) bullet_->ignoreCollision(ia, ib, ignore);
}

// Answers from the list and not from Bullet, so the result also holds while one of the colliders
// is disabled or not built yet.
bool PhysicsSystem::isIgnoringCollision(const Collider& a, const Collider& b) const {
    uint32_t lo = std::min(a.serial(), b.serial()), hi = std::max(a.serial(), b.serial());
    return std::any_of(ignores_.begin(), ignores_.end(), [&](const IgnorePair& p) { return p.a == lo && p.b == hi; });
}

// Neither detach nor forget calls this, so a collider that is switched off and on again keeps its
// ignored pairs until they are dropped here.
void PhysicsSystem::dropIgnores(const Collider& c) {
    uint32_t s = c.serial();
    std::erase_if(ignores_, [s](const IgnorePair& p) { return p.a == s || p.b == s; });
}

// Gives a freshly built collider its ignored pairs. A partner that is not attached or not built is
// skipped, because its own build will make this call from the other side. With the pair {3, 7} and
// 3 built first, nothing happens for 3; building 7 then finds 3's id and sets the pair.
void PhysicsSystem::applyIgnores(Collider& c, phys::ColliderId id) {
    uint32_t s = c.serial();
    for (const IgnorePair& p : ignores_) {
        if (p.a != s && p.b != s) continue;
        auto it = bySerial_.find(p.a == s ? p.b : p.a);
        if (it == bySerial_.end()) continue;
        phys::ColliderId other = idOf(*it->second);
        if (!other.isNull()) bullet_->ignoreCollision(id, other, true);
    }
}

// ---- lookups ----

void PhysicsSystem::map(phys::ColliderId id, Collider& c) {
    // The table is indexed by Bullet's slot number: index 5 needs six entries. The generation is
    // stored beside the pointer because slots are reused.
    if (byId_.size() <= id.index) byId_.resize(id.index + 1);
    byId_[id.index] = {id.generation, &c};
    // The slot's old mask may describe a former collider. Until updateListening looks again, the
    // new one counts as hearing every stay hook, so none of its events is dropped by mistake.
    if (id.index < staysHeard_.size()) staysHeard_[id.index] = kStepAll;
}

// Clears the slot only for the matching generation, so unmapping an old id cannot remove a newer
// collider that took the same slot.
void PhysicsSystem::unmap(phys::ColliderId id) {
    if (id.index < byId_.size() && byId_[id.index].first == id.generation) byId_[id.index] = {};
}

// Yields null for an id whose collider has gone, even if the slot is in use again. dispatch,
// leaveAll, deliverHits and the queries all depend on this to skip stale ids.
Collider* PhysicsSystem::colliderOf(phys::ColliderId id) const {
    if (id.isNull() || id.index >= byId_.size()) return nullptr;
    const auto& [generation, collider] = byId_[id.index];
    return generation == id.generation ? collider : nullptr;
}

// The id is null for a collider that belongs to another system, is attached but not built yet, or
// is of neither kind tested here. Callers have to check for that.
phys::ColliderId PhysicsSystem::idOf(const Collider& c) const {
    if (auto* s = dynamic_cast<const ShapeCollider*>(&c)) return s->system_ == this ? s->id_ : phys::ColliderId{};
    if (auto* cc = dynamic_cast<const CharacterController*>(&c))
        return cc->system_ == this && cc->mover_ ? cc->mover_->collider() : phys::ColliderId{};
    return {};
}

// Walks from the collider's own object towards the root and takes the first rigidbody registered
// here, so the nearest one wins: with bodies on both an arm and the torso above it, a collider on
// the hand joins the arm.
Rigidbody* PhysicsSystem::bodyFor(const ShapeCollider& c) const {
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto* rb : o->getComponents<Rigidbody>())
            if (rb->system_ == this) return rb;
    return nullptr;
}

// With several terrains attached, the one attached earliest is returned, since colliders_ keeps
// the order of attaching.
TerrainCollider* PhysicsSystem::activeTerrain() const {
    for (auto* c : colliders_)
        if (auto* t = dynamic_cast<TerrainCollider*>(c)) return t;
    return nullptr;
}

// ---- attach and detach ----

void PhysicsSystem::attach(ShapeCollider& c) {
    // A repeated attach must do nothing, or the collider would be in the list twice.
    if (c.system_ == this) return;
    c.system_ = this;
    colliders_.push_back(&c);
    bySerial_[c.serial()] = &c;
    // Building waits for the next flush. By then a rigidbody enabled after this collider is
    // registered as well, so bodyFor can find it.
    dirty_ = true;
}

// Unlike forget, this tells both sides of every open pair that it ended. The collider is destroyed
// while it is still registered; its system_ link goes last.
void PhysicsSystem::detach(ShapeCollider& c) {
    if (c.system_ != this) return;
    destroyCollider(c);
    std::erase(colliders_, &c);
    bySerial_.erase(c.serial());
    c.system_ = nullptr;
}

// Removes the collider without sending any exit event. The id is unmapped first so that nothing
// can resolve it any more, and the body made for a lone trigger goes after the collider it
// carries.
void PhysicsSystem::forget(ShapeCollider& c) {
    if (c.system_ != this) return;
    if (!c.id_.isNull()) {
        unmap(c.id_);
        bullet_->destroyCollider(c.id_);
    }
    if (!c.ownBody_.isNull()) bullet_->destroyBody(c.ownBody_);
    c.id_ = {};
    c.ownBody_ = {};
    c.body_ = nullptr;
    std::erase(colliders_, &c);
    bySerial_.erase(c.serial());
    c.system_ = nullptr;
}

void PhysicsSystem::attach(Rigidbody& rb) {
    if (rb.system_ == this) return;
    // Has to be set before the loop below, because bodyFor accepts only bodies whose system_ is
    // this one.
    rb.system_ = this;
    bodies_.push_back(&rb);
    // Colliders below it that stood alone until now join it.
    std::vector<ShapeCollider*> all = colliders_;
    // Loops over a copy, since destroyCollider may call exit handlers that attach or detach
    // colliders. A collider whose nearest body is now a different one loses its Bullet object here
    // and is built again under the right body at the next flush.
    for (auto* c : all)
        if (!c->id_.isNull() && c->body_ != bodyFor(*c)) destroyCollider(*c);
    dirty_ = true;
}

// The colliders go before the body they are attached to, while handlers can still be told. They
// stay in colliders_ with null ids, so the next flush builds them again, under a rigidbody further
// up if bodyFor finds one.
void PhysicsSystem::detach(Rigidbody& rb) {
    if (rb.system_ != this) return;
    std::vector<ShapeCollider*> all = colliders_;
    for (auto* c : all)
        if (c->body_ == &rb) destroyCollider(*c);
    destroyBody(rb);
    std::erase(bodies_, &rb);
    rb.system_ = nullptr;
    dirty_ = true; // its colliders stand alone now
}

// The silent counterpart of detach. The body's colliders lose their ids and mapping without any
// exit being sent, but remain listed, and the dirty mark has them built anew.
void PhysicsSystem::forget(Rigidbody& rb) {
    if (rb.system_ != this) return;
    for (auto* c : colliders_)
        if (c->body_ == &rb) {
            unmap(c->id_);
            c->id_ = {};
            c->body_ = nullptr;
        }
    if (!rb.id_.isNull()) bullet_->destroyBody(rb.id_);
    rb.id_ = {};
    std::erase(bodies_, &rb);
    rb.system_ = nullptr;
    dirty_ = true;
}

void PhysicsSystem::attach(CharacterController& cc) {
    if (cc.system_ == this) return;
    cc.system_ = this;
    movers_.push_back(&cc);
    bySerial_[cc.serial()] = &cc;
    dirty_ = true;
}

void PhysicsSystem::detach(CharacterController& cc) {
    if (cc.system_ != this) return;
    destroyMover(cc);
    std::erase(movers_, &cc);
    bySerial_.erase(cc.serial());
    cc.system_ = nullptr;
}

void PhysicsSystem::forget(CharacterController& cc) {
    if (cc.system_ != this) return;
    // The id is read from the mover, so this must come before the reset.
    if (cc.mover_) unmap(cc.mover_->collider());
    cc.mover_.reset();
    std::erase(movers_, &cc);
    bySerial_.erase(cc.serial());
    cc.system_ = nullptr;
}

void PhysicsSystem::attach(ConstantForce& f) {
    if (f.system_ == this) return;
    f.system_ = this;
    forces_.push_back(&f);
}

void PhysicsSystem::detach(ConstantForce& f) {
    if (f.system_ != this) return;
    // A constant force is sent to Bullet only when it changes and acts until it is replaced, so it
    // has to be zeroed on the body before the component lets go of it.
    if (!f.appliedTo_.isNull()) bullet_->setConstantForce(f.appliedTo_, {});
    forget(f);
}

void PhysicsSystem::forget(ConstantForce& f) {
    if (f.system_ != this) return;
    f.appliedTo_ = {};
    f.applied_ = {};
    std::erase(forces_, &f);
    f.system_ = nullptr;
}

// ---- Bullet objects ----

void PhysicsSystem::buildBody(Rigidbody& rb) {
    // flush calls this for every listed body, and buildCollider calls it too; a body that already
    // exists is left as it is.
    if (!rb.id_.isNull()) return;
    WorldPose pose = worldPose(rb.gameObject());
    phys::BodySettings s;
    s.position = pose.position;
    s.rotation = pose.rotation;
    // Bullet takes a mass of zero to mean an immovable body, so a mass that is not positive is
    // built as 1.
    s.mass = rb.mass > 0 ? rb.mass : 1.0f;
    s.kinematic = rb.isKinematic;
    s.useGravity = rb.useGravity;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.freezeRotation = rb.freezeRotation;
    s.continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
    std::optional<phys::BodyId> id = bullet_->createBody(s);
    // The id stays null on failure, and buildCollider then treats the body's colliders as standing
    // alone.
    if (!id) return;
    rb.id_ = *id;
    bullet_->setVelocity(rb.id_, rb.velocity);
    bullet_->setAngularVelocity(rb.id_, rb.angularVelocity);
    // The last... fields hold what Bullet has been given. syncBody compares against them and sends
    // only what game code has changed since.
    rb.lastMass_ = rb.mass;
    rb.lastDrag_ = rb.drag;
    rb.lastAngularDrag_ = rb.angularDrag;
    rb.lastGravity_ = rb.useGravity;
    rb.lastKinematic_ = rb.isKinematic;
    rb.lastFreeze_ = rb.freezeRotation;
    rb.lastDetect_ = rb.detectCollisions;
    rb.lastVelocity_ = rb.velocity;
    rb.lastAngular_ = rb.angularVelocity;
    rb.lastPosition_ = s.position;
    rb.lastRotation_ = s.rotation;
    // Makes pullBodies read the new body at least once, even if it is asleep by then.
    rb.pulledAsleep_ = false;
}

void PhysicsSystem::destroyBody(Rigidbody& rb) {
    if (rb.id_.isNull()) return;
    // Forgetting which body a force was applied to keeps pushChanges from addressing the destroyed
    // id, and makes it send the force again once the body is rebuilt.
    for (auto* f : forces_)
        if (f->appliedTo_ == rb.id_) {
            f->appliedTo_ = {};
            f->applied_ = {};
        }
    bullet_->destroyBody(rb.id_);
    rb.id_ = {};
}

void PhysicsSystem::buildCollider(ShapeCollider& c) {
    if (!c.id_.isNull()) return;
    WorldPose pose = worldPose(c.gameObject());
    Vec3 sc = absScale(pose.scale);
    // Recorded before anything can fail. A collider that yields no shape is thus not marked for
    // another try on every step; pushChanges marks it again once its key, scale or trigger flag
    // differs from these.
    c.builtKey_ = c.shapeKey();
    c.builtScale_ = sc;
    c.builtTrigger_ = c.isTrigger;
    c.builtLayer_ = c.gameObject().layer();
    std::optional<phys::ColliderShape> shape = c.shape(sc);
    if (!shape) return;
    Rigidbody* rb = c.staticOnly() ? nullptr : bodyFor(c);
    // Colliders of a body with collision detection off are left unbuilt. Switching it back on sets
    // dirty_ in pushChanges, which brings them here again.
    if (rb && !rb->detectCollisions) return;
    if (rb) buildBody(*rb);
    // If the body could not be built, the collider is placed in the world on its own.
    if (rb && rb->id_.isNull()) rb = nullptr;

    phys::ColliderSettings s;
    s.shape = std::move(*shape);
    s.layer = c.builtLayer_;
    s.trigger = c.isTrigger;
    s.stationary = rb == nullptr;
    s.listens = listenersOf(c, rb);
    // The centre is given in the object's own units: (0, 1, 0) at a scale of 2 lies 2 units from
    // the origin.
    Vec3 offset = scale(sc, c.center);
    Vec3 pos = pose.position;
    Quat rot = pose.rotation;
    std::optional<phys::ColliderId> id;
    if (rb) {
        // In the body's frame: the pose of the rigidbody's object, unscaled. On that object
        // itself the offset is exact (a centred collider lets the body sweep fast motion).
        if (&rb->gameObject() == &c.gameObject()) {
            s.center = offset;
            s.rotation = c.shapeRotation();
        } else {
            WorldPose bt = worldPose(rb->gameObject());
            Quat inv = bt.rotation.conjugate();
            // The world centre is taken relative to the body and turned into its frame. With no
            // rotation, a body at (10, 0, 0) and a collider object at (10, 2, 0) with offset (0,
            // 1, 0) give the centre (0, 3, 0).
            s.center = inv * (pos + rot * offset - bt.position);
            s.rotation = inv * rot * c.shapeRotation();
        }
        id = bullet_->createCollider(s, rb->id_);
    } else if (c.isTrigger && !c.staticOnly()) {
        // A trigger without a rigidbody gets a kinematic body of its own, which pushChanges moves
        // along with the object. It belongs to the collider and is destroyed with it; body_ stays
        // null, since no Rigidbody component is involved.
        phys::BodySettings b;
        b.position = pos;
        b.rotation = rot;
        b.kinematic = true;
        b.useGravity = false;
        std::optional<phys::BodyId> own = bullet_->createBody(b);
        if (!own) return;
        s.center = offset;
        s.rotation = c.shapeRotation();
        id = bullet_->createCollider(s, *own);
        // ownBody_ is set only once the collider exists; otherwise the body is destroyed at once,
        // as nothing would refer to it later.
        if (id) c.ownBody_ = *own;
        else bullet_->destroyBody(*own);
    } else {
        // With no body there is no local frame, so the collider gets its full world pose.
        s.center = pos + rot * offset;
        s.rotation = rot * c.shapeRotation();
        id = bullet_->createCollider(s);
    }
    // After a failure id_ stays null, and each later flush that has work to do tries again.
    if (!id) return;
    c.id_ = *id;
    c.body_ = rb;
    c.stationary_ = s.stationary;
    c.lastPosition_ = pos;
    c.lastRotation_ = rot;
    map(c.id_, c);
    applyIgnores(c, c.id_);
}

void PhysicsSystem::destroyCollider(ShapeCollider& c) {
    if (c.id_.isNull()) return;
    // Cleared first: an exit handler that disables the collider again finds nothing to do.
    phys::ColliderId id = c.id_;
    phys::BodyId own = c.ownBody_;
    c.id_ = {};
    c.ownBody_ = {};
    // Unmapped before the exits go out, while the Bullet collider itself must still exist:
    // leaveAll asks Bullet for its partners.
    unmap(id);
    leaveAll(id, c);
    // An exit handler may have run a query, whose flush can rebuild this collider. A non-null id
    // means that happened, and body_ then belongs to the new build.
    if (c.id_.isNull()) c.body_ = nullptr;
    bullet_->destroyCollider(id);
    if (!own.isNull()) bullet_->destroyBody(own);
}

void PhysicsSystem::buildMover(CharacterController& cc) {
    if (cc.mover_) return;
    phys::CharacterMoverSettings s;
    s.radius = cc.radius;
    s.height = cc.height;
    s.center = cc.center;
    s.stepOffset = cc.stepOffset;
    s.slopeLimit = cc.slopeLimit;
    s.skinWidth = cc.skinWidth;
    s.minMoveDistance = cc.minMoveDistance;
    s.layer = cc.gameObject().layer();
    Vec3 pos = cc.transform().position();
    cc.mover_ = std::make_unique<phys::CharacterMover>(*bullet_, s, pos);
    // The hooks on the object are passed on after construction, since the mover creates its own
    // collider and the settings above have no field for them.
    bullet_->setListening(cc.mover_->collider(), listenersOf(cc, nullptr));
    cc.lastPosition_ = pos;
    // pushChanges compares these and replaces the whole mover when one of them differs.
    cc.builtRadius_ = cc.radius;
    cc.builtHeight_ = cc.height;
    cc.builtCenter_ = cc.center;
    cc.builtLayer_ = s.layer;
    map(cc.mover_->collider(), cc);
    applyIgnores(cc, cc.mover_->collider());
}

void PhysicsSystem::destroyMover(CharacterController& cc) {
    if (!cc.mover_) return;
    // Moving the mover into a local makes the component look empty to handlers, while the Bullet
    // object lives until the function returns, so leaveAll can still ask for its partners.
    std::unique_ptr<phys::CharacterMover> gone = std::move(cc.mover_);
    phys::ColliderId id = gone->collider();
    unmap(id);
    leaveAll(id, cc);
}

// Once a stepped world holds no body, collider or mover, it is swapped for a new one, so what is
// built next starts without state left by earlier steps. With movers all gone, no component points
// into the old world. Gravity, step, trigger setting and layer rules are carried over; ignored
// collider pairs come back through applyIgnores.
void PhysicsSystem::recycleIfEmpty() {
    if (!stepped_) return;
    for (auto* rb : bodies_)
        if (!rb->id_.isNull()) return;
    for (auto* c : colliders_)
        if (!c->id_.isNull()) return;
    for (auto* cc : movers_)
        if (cc->mover_) return;
    phys::WorldSettings s;
    s.gravity = bullet_->gravity();
    s.fixedTimeStep = bullet_->fixedTimeStep();
    s.queriesHitTriggers = bullet_->queriesHitTriggers();
    auto fresh = std::make_unique<phys::PhysicsWorld>(s);
    // Layer pairs are symmetric, so b starts at a: (2, 5) is visited and (5, 2) is not. Only the
    // pairs that are switched off need copying.
    for (int a = 0; a < phys::kLayerCount; ++a)
        for (int b = a; b < phys::kLayerCount; ++b)
            if (!bullet_->layersCollide(a, b)) fresh->setLayersCollide(a, b, false);
    // Ids of the old world mean nothing in the new one. With the record cleared, pushChanges
    // applies each force afresh.
    for (auto* f : forces_) {
        f->appliedTo_ = {};
        f->applied_ = {};
    }
    bullet_ = std::move(fresh);
    stepped_ = false;
}

void PhysicsSystem::flush() {
    if (!dirty_) return;
    // Cleared before building, so a mark set during the builds survives for the next flush.
    dirty_ = false;
    recycleIfEmpty();
    // Index loops: a build never attaches, but stay safe against it.
    for (size_t i = 0; i < bodies_.size(); ++i) buildBody(*bodies_[i]);
    // Colliders follow the bodies because they are created on a body's id. Those already built
    // return at once.
    for (size_t i = 0; i < colliders_.size(); ++i) buildCollider(*colliders_[i]);
    for (size_t i = 0; i < movers_.size(); ++i) buildMover(*movers_[i]);
}

// ---- events ----

namespace {
// Translates the hooks of an object's components into the flags that tell the Bullet world which
// kinds of event to report for its colliders.
uint8_t hooksOn(const GameObject& o) {
    uint8_t f = 0;
    for (const auto& c : o.components())
        if (!c->isRemoved()) {
            if (c->hears(kHearsTriggers)) f |= phys::kListenTriggers;
            if (c->hears(kHearsCollisions)) f |= phys::kListenContacts;
        }
    return f;
}

// Narrower than hooksOn: only the stay hooks count, which lets dispatch skip the events that
// repeat on every step of a lasting touch.
uint8_t staysOn(const GameObject& o) {
    uint8_t f = 0;
    for (const auto& c : o.components())
        if (!c->isRemoved()) {
            if (c->hears(kHearsTriggerStay)) f |= kHearsTriggerStay;
            if (c->hears(kHearsCollisionStay)) f |= kHearsCollisionStay;
        }
    return f;
}

// Looks at the same two objects that sendTo calls, the collider's own and its rigidbody's. If the
// two disagreed, stay events with a listener could be skipped.
uint8_t staysOf(const Collider& c, const Rigidbody* body) {
    uint8_t f = staysOn(c.gameObject());
    if (body && &body->gameObject() != &c.gameObject()) f |= staysOn(body->gameObject());
    return f;
}

// The components of `o` that have the hook, as they are now: handlers may add and remove
// components. Held on the stack unless the object has very many.
template <class F>
void eachHearing(GameObject& o, uint8_t hook, F&& f) {
    constexpr size_t kInline = 24;
    Component* inline_[kInline];
    std::vector<Component*> many;
    size_t n = 0;
    for (const auto& c : o.components()) {
        if (c->isRemoved() || !c->hears(hook)) continue;
        if (n < kInline) inline_[n] = c.get();
        else {
            // Reached with the 25th listener: the 24 held inline are copied over first, so the
            // vector contains the whole list and its order is kept.
            if (many.empty()) many.assign(inline_, inline_ + kInline);
            many.push_back(c.get());
        }
        ++n;
    }
    Component* const* list = many.empty() ? inline_ : many.data();
    for (size_t i = 0; i < n; ++i) {
        // Checked before every call, because the previous handler may have removed or deactivated
        // the object.
        if (o.isRemoving() || !o.activeInHierarchy()) return;
        f(*list[i]);
    }
}
} // namespace

uint8_t PhysicsSystem::listenersOf(const Collider& c, const Rigidbody* body) const {
    uint8_t f = hooksOn(c.gameObject());
    if (body && &body->gameObject() != &c.gameObject()) f |= hooksOn(body->gameObject());
    return f;
}

void PhysicsSystem::updateListening() {
    // The epoch stands for the set of components in the world; while it is unchanged the masks are
    // still right. Colliders built in between get their flags when they are built.
    if (world_.componentEpoch() == listenEpoch_) return;
    listenEpoch_ = world_.componentEpoch();
    // Slots not filled in below count as hearing everything, which costs time but loses no event.
    staysHeard_.assign(byId_.size(), kStepAll);
    for (ShapeCollider* c : colliders_)
        if (!c->id_.isNull()) {
            bullet_->setListening(c->id_, listenersOf(*c, c->body_));
            if (c->id_.index < staysHeard_.size()) staysHeard_[c->id_.index] = staysOf(*c, c->body_);
        }
    for (CharacterController* cc : movers_)
        if (cc->mover_) {
            const phys::ColliderId id = cc->mover_->collider();
            bullet_->setListening(id, listenersOf(*cc, nullptr));
            if (id.index < staysHeard_.size()) staysHeard_[id.index] = staysOf(*cc, nullptr);
        }
}

bool PhysicsSystem::staysHeard(phys::ColliderId a, phys::ColliderId b, uint8_t hook) const {
    // Components added or taken off since the last look: ask them as sending would.
    if (world_.componentEpoch() != listenEpoch_) return true;
    // An id beyond the table was handed out after the last update and also counts as hearing
    // everything. One listening side is enough, so the two masks are joined.
    auto of = [&](phys::ColliderId id) { return id.index < staysHeard_.size() ? staysHeard_[id.index] : uint8_t(kStepAll); };
    return ((of(a) | of(b)) & hook) != 0;
}

template <class F>
void PhysicsSystem::sendTo(Collider& c, uint8_t hook, F&& f) {
    auto send = [&](GameObject& o) {
        if (o.isRemoving() || !o.activeInHierarchy()) return;
        eachHearing(o, hook, f);
    };
    // The collider's own object is told first. The rigidbody is looked up after that, so a change
    // made by those handlers is respected, and an object that holds both is called once.
    GameObject& own = c.gameObject();
    send(own);
    if (Rigidbody* rb = rigidbodyOf(c); rb && &rb->gameObject() != &own) send(rb->gameObject());
}

namespace {
// While the events of a step go out, a pair's pair-list entry and what its receivers were
// told differ: an enter still waiting was not told yet, a leave still waiting was not told
// either. Those waiting from `cursor` on decide.
template <class Event, class A, class B>
void adjustForQueue(std::vector<phys::ColliderId>& partners, phys::ColliderId id, const std::vector<Event>& queue,
                    size_t cursor, A sideA, B sideB) {
    // dispatch sets the cursor one past the event it is sending: during event 4 the scan starts at
    // 5, so the current event counts as delivered.
    for (size_t i = cursor; i < queue.size(); ++i) {
        const Event& e = queue[i];
        phys::ColliderId other;
        if (sideA(e) == id) other = sideB(e);
        else if (sideB(e) == id) other = sideA(e);
        else continue;
        // A waiting enter means the receivers know nothing of the pair, so an exit would come
        // without its enter. A waiting leave is the reverse: the pair is off Bullet's list, but
        // the receivers still believe in it. Its exit is sent now, and the queued event is later
        // dropped because the id no longer resolves.
        if (e.phase == phys::ContactPhase::Enter) std::erase(partners, other);
        else if (e.phase == phys::ContactPhase::Leave) partners.push_back(other);
    }
}
} // namespace

// Sends the exits owed when a collider disappears. Bullet's current partners are corrected for
// events still in the queue, and all the pairs are collected before the first handler runs, since
// handlers can change those lists.
void PhysicsSystem::leaveAll(phys::ColliderId id, Collider& self) {
    std::vector<phys::ColliderId> triggers = bullet_->triggerPartners(id);
    std::vector<phys::ColliderId> contacts = bullet_->contactPartners(id);
    adjustForQueue(
        triggers, id, triggerQueue_, triggerCursor_, [](const phys::TriggerEvent& e) { return e.trigger; },
        [](const phys::TriggerEvent& e) { return e.other; });
    adjustForQueue(
        contacts, id, contactQueue_, contactCursor_, [](const phys::ContactEvent& e) { return e.a; },
        [](const phys::ContactEvent& e) { return e.b; });
    // Each pair is found once: the side that goes first is no longer mapped for the other.
    std::vector<PendingLeave> leaves;
    for (phys::ColliderId other : triggers)
        if (Collider* o = colliderOf(other)) leaves.push_back({&self, o, false});
    for (phys::ColliderId other : contacts)
        if (Collider* o = colliderOf(other)) leaves.push_back({&self, o, true});
    // During dispatch the exits wait until both sides of the current event have been told, so no
    // exit arrives in the middle of another delivery.
    if (dispatching_ > 0) {
        pendingLeaves_.insert(pendingLeaves_.end(), leaves.begin(), leaves.end());
        return;
    }
    for (const PendingLeave& l : leaves) sendLeave(l);
}

void PhysicsSystem::sendLeave(const PendingLeave& l) {
    Collider& self = *l.self;
    Collider& other = *l.other;
    if (!l.contact) {
        sendTo(self, kHearsTriggers, [&](Component& c) { c.onTriggerExit(other); });
        sendTo(other, kHearsTriggers, [&](Component& c) { c.onTriggerExit(self); });
        return;
    }
    // An exit caused by removal names the other collider and its object; the remaining fields are
    // left empty.
    Collision mine{&other, &other.gameObject(), {}, {}};
    sendTo(self, kHearsCollisions, [&](Component& c) { c.onCollisionExit(mine); });
    Collision theirs{&self, &self.gameObject(), {}, {}};
    sendTo(other, kHearsCollisions, [&](Component& c) { c.onCollisionExit(theirs); });
}

void PhysicsSystem::sendPendingLeaves() {
    // Sending may cause more; they join the queue.
    for (size_t i = 0; i < pendingLeaves_.size(); ++i) {
        // Copied because a handler may append to the vector and move its storage while this entry
        // is in use.
        PendingLeave l = pendingLeaves_[i];
        sendLeave(l);
    }
    pendingLeaves_.clear();
}

void PhysicsSystem::dispatch() {
    // Handlers may change the world: the lists are copied, and an event whose side has gone
    // since the step is dropped (its exits were sent as it went).
    triggerQueue_ = bullet_->triggerEvents();
    contactQueue_ = bullet_->contactEvents();
    // Both cursors start at zero before the first trigger event goes out, so contact events still
    // count as untold throughout the trigger loop.
    triggerCursor_ = contactCursor_ = 0;
    for (size_t i = 0; i < triggerQueue_.size(); ++i) {
        const phys::TriggerEvent e = triggerQueue_[i];
        triggerCursor_ = i + 1; // this one counts as told: its exits follow it
        // A stay that no component on either side hears would call nobody.
        if (e.phase == phys::ContactPhase::Stay && !staysHeard(e.trigger, e.other, kHearsTriggerStay)) continue;
        // Looked up only now, right before the calls, so a collider destroyed by an earlier
        // handler comes back as null and its event is skipped.
        Collider* a = colliderOf(e.trigger);
        Collider* b = colliderOf(e.other);
        if (!a || !b) continue;
        auto call = [&](Collider& self, Collider& other) {
            sendTo(self, kHearsTriggers, [&](Component& c) {
                switch (e.phase) {
                case phys::ContactPhase::Enter: c.onTriggerEnter(other); break;
                case phys::ContactPhase::Stay: c.onTriggerStay(other); break;
                case phys::ContactPhase::Leave: c.onTriggerExit(other); break;
                }
            });
        };
        // Stays raised through sendPendingLeaves as well, so exits caused by those exits join the
        // queue and do not nest.
        ++dispatching_;
        call(*a, *b);
        call(*b, *a);
        sendPendingLeaves();
        --dispatching_;
    }
    for (size_t i = 0; i < contactQueue_.size(); ++i) {
        const phys::ContactEvent e = contactQueue_[i];
        contactCursor_ = i + 1;
        if (e.phase == phys::ContactPhase::Stay && !staysHeard(e.a, e.b, kHearsCollisionStay)) continue;
        Collider* a = colliderOf(e.a);
        Collider* b = colliderOf(e.b);
        if (!a || !b) continue;
        // Normals point from b to a: out of the other collider for a, and the other way for b.
        auto collision = [&](Collision& col, Collider& other, float sign, Vec3 relative) -> const Collision& {
            col.collider = &other;
            col.gameObject = &other.gameObject();
            col.relativeVelocity = relative;
            // collisionA_ and collisionB_ are reused for every event, which keeps the memory of
            // their contact lists. A handler's reference is therefore valid only during the call;
            // the next event overwrites it.
            col.contacts.clear();
            // For a ball as a, resting on a floor as b, the normal is (0, 1, 0): the ball gets it
            // unchanged, the floor gets (0, -1, 0).
            for (int i = 0; i < e.pointCount; ++i)
                col.contacts.push_back({e.points[i].point, e.points[i].normal * sign, e.points[i].separation});
            return col;
        };
        auto call = [&](Collider& self, const Collision& col) {
            sendTo(self, kHearsCollisions, [&](Component& c) {
                switch (e.phase) {
                case phys::ContactPhase::Enter: c.onCollisionEnter(col); break;
                case phys::ContactPhase::Stay: c.onCollisionStay(col); break;
                case phys::ContactPhase::Leave: c.onCollisionExit(col); break;
                }
            });
        };
        // relativeVelocity: the other's velocity as seen from the receiver.
        ++dispatching_;
        // The event holds a's velocity minus b's. If a falls at (0, -5, 0) onto a resting b, a is
        // told (0, 5, 0) and b is told (0, -5, 0).
        call(*a, collision(collisionA_, *b, 1, -e.relativeVelocity));
        call(*b, collision(collisionB_, *a, -1, e.relativeVelocity));
        sendPendingLeaves();
        --dispatching_;
    }
    // With the queues empty, a leaveAll outside dispatch has nothing to correct and uses Bullet's
    // partner lists as they are.
    triggerQueue_.clear();
    contactQueue_.clear();
    triggerCursor_ = contactCursor_ = 0;
}

void PhysicsSystem::deliverHits(CharacterController& cc, const std::vector<phys::MoverHit>& hits) {
    for (const phys::MoverHit& h : hits) {
        Collider* other = colliderOf(h.collider);
        if (!other) continue;
        ControllerColliderHit hit{&cc,     other,    &other->gameObject(), rigidbodyOf(*other),
                                  h.point, h.normal, h.moveDirection,      h.moveLength};
        GameObject& o = cc.gameObject();
        for (Component* comp : o.getComponents<Component>()) {
            // Leaves the function and not just this loop: once the controller's object is gone or
            // inactive, the remaining hits are dropped too.
            if (o.isRemoving() || !o.activeInHierarchy()) return;
            comp->onControllerColliderHit(hit);
        }
    }
}

// ---- the step ----

void PhysicsSystem::syncBody(Rigidbody& rb) {
    if (rb.id_.isNull()) return;
    phys::BodyId id = rb.id_;
    // The assignment inside the argument records the new value as it is sent, so the next step
    // sees no difference. The lines below follow the same pattern.
    if (rb.mass != rb.lastMass_) bullet_->setMass(id, rb.lastMass_ = rb.mass);
    if (rb.drag != rb.lastDrag_) bullet_->setDrag(id, rb.lastDrag_ = rb.drag);
    if (rb.angularDrag != rb.lastAngularDrag_) bullet_->setAngularDrag(id, rb.lastAngularDrag_ = rb.angularDrag);
    if (rb.useGravity != rb.lastGravity_) bullet_->setUseGravity(id, rb.lastGravity_ = rb.useGravity);
    // Comes before the pose is sent, so a body that has just become kinematic is already so when
    // moveKinematic is called.
    if (rb.isKinematic != rb.lastKinematic_) bullet_->setKinematic(id, rb.lastKinematic_ = rb.isKinematic);
    if (rb.freezeRotation != rb.lastFreeze_) bullet_->setFreezeRotation(id, rb.lastFreeze_ = rb.freezeRotation);
    WorldPose pose = worldPose(rb.gameObject());
    Vec3 p = pose.position;
    Quat q = pose.rotation;
    // pullBodies stores the pose it wrote to the transform, so a difference here means something
    // else moved the object. Bullet's own results are not sent back to it.
    if (p != rb.lastPosition_ || q != rb.lastRotation_) {
        if (rb.isKinematic) bullet_->moveKinematic(id, p, q);
        else bullet_->setPoseBeforeStep(id, p, q); // pushed just before the step
        rb.lastPosition_ = p;
        rb.lastRotation_ = q;
    }
    if (rb.velocity != rb.lastVelocity_) bullet_->setVelocity(id, rb.lastVelocity_ = rb.velocity);
    if (rb.angularVelocity != rb.lastAngular_) bullet_->setAngularVelocity(id, rb.lastAngular_ = rb.angularVelocity);
}

// Brings Bullet up to date before a step. The first loops send changed values directly and destroy
// what must be rebuilt, flush then builds it again, and the listening flags and constant forces
// come last because they need the new ids.
void PhysicsSystem::pushChanges() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i];
        if (rb.detectCollisions != rb.lastDetect_) {
            rb.lastDetect_ = rb.detectCollisions;
            std::vector<ShapeCollider*> all = colliders_;
            // Colliders are taken down whichever way the flag went; buildCollider decides from its
            // new value whether they return.
            for (auto* c : all)
                if (c->body_ == &rb) destroyCollider(*c);
            dirty_ = true;
        }
        syncBody(rb);
    }
    // Walks by index and reads the size afresh each time, since destroyCollider can run handlers
    // that change the list.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ShapeCollider& c = *colliders_[i];
        Vec3 sc = absScale(c.transform().lossyScale());
        bool reshaped =
            !sameKey(c.shapeKey(), c.builtKey_) || sc != c.builtScale_ || c.isTrigger != c.builtTrigger_;
        if (c.id_.isNull()) {
            // A collider with no Bullet object is tried again only when something about it has
            // changed, not on every step.
            if (reshaped) dirty_ = true;
            continue;
        }
        if (reshaped) {
            destroyCollider(c);
            dirty_ = true;
            continue;
        }
        int layer = c.gameObject().layer();
        if (layer != c.builtLayer_) bullet_->setLayer(c.id_, c.builtLayer_ = layer);
        if (c.body_) continue; // moves with its body
        WorldPose pose = worldPose(c.gameObject());
        Vec3 p = pose.position;
        Quat q = pose.rotation;
        if (p == c.lastPosition_ && q == c.lastRotation_) continue;
        c.lastPosition_ = p;
        c.lastRotation_ = q;
        // A lone collider is built as stationary. Its first move clears that, and it stays cleared
        // until the collider is rebuilt.
        if (c.stationary_) {
            bullet_->setStationary(c.id_, false);
            c.stationary_ = false;
        }
        // A lone trigger is moved through its own body, on which the offset is already set. Any
        // other lone collider needs the same world pose that buildCollider works out.
        if (!c.ownBody_.isNull()) bullet_->moveKinematic(c.ownBody_, p, q);
        else bullet_->setLocalPose(c.id_, p + q * scale(sc, c.center), q * c.shapeRotation());
    }
    for (size_t i = 0; i < movers_.size(); ++i) {
        CharacterController& cc = *movers_[i];
        if (!cc.mover_) continue;
        if (cc.radius != cc.builtRadius_ || cc.height != cc.builtHeight_ || cc.center != cc.builtCenter_ ||
            cc.gameObject().layer() != cc.builtLayer_) {
            destroyMover(cc);
            dirty_ = true;
            continue;
        }
        Vec3 p = cc.transform().position();
        if (p != cc.lastPosition_) {
            cc.mover_->setPosition(p);
            cc.lastPosition_ = p;
        }
    }
    // Must come after the loops above, which leave destroyed objects behind, and before the code
    // below, which reads ids.
    flush();
    updateListening();
    for (auto* f : forces_) {
        phys::BodyId id;
        // Only rigidbodies on the force's own object count, not those on parents. Without one the
        // id stays null and no force is applied.
        for (auto* rb : f->gameObject().getComponents<Rigidbody>())
            if (rb->system_ == this) id = rb->id_;
        phys::ConstantForce want{f->force, f->relativeForce, f->torque, f->relativeTorque};
        // The target body has changed: the force is taken off the old one, and applied_ is emptied
        // so that the comparison below sends it to the new one.
        if (id != f->appliedTo_) {
            if (!f->appliedTo_.isNull()) bullet_->setConstantForce(f->appliedTo_, {});
            f->appliedTo_ = id;
            f->applied_ = {};
        }
        if (!id.isNull() && want != f->applied_) bullet_->setConstantForce(id, f->applied_ = want);
    }
}

void PhysicsSystem::pullBodies() {
    for (auto* rb : bodies_) {
        // Kinematic bodies follow their transforms, so there is nothing to read back.
        if (rb->id_.isNull() || rb->isKinematic) continue;
        // A body asleep since its last read has its pose and velocities as they were then
        // (a resting pile's boxes).
        const bool asleep = bullet_->isSleeping(rb->id_);
        if (asleep && rb->pulledAsleep_) continue;
        // The first read after a body falls asleep still goes through and fetches its final pose;
        // later ones are skipped until it wakes.
        rb->pulledAsleep_ = asleep;
        const auto [p, q] = bullet_->pose(rb->id_);
        if (p != rb->lastPosition_ || q != rb->lastRotation_) {
            Transform& t = rb->transform();
            t.setPosition(p);
            t.setRotation(q);
            // Read back from the transform and not taken from p and q, since going through a
            // parent's space may round the values. The stored pose has to match what syncBody will
            // see, or it would push the body again.
            rb->lastPosition_ = t.position();
            rb->lastRotation_ = t.rotation();
        }
        rb->velocity = rb->lastVelocity_ = bullet_->velocity(rb->id_);
        rb->angularVelocity = rb->lastAngular_ = bullet_->angularVelocity(rb->id_);
    }
}

// The order matters: handlers run last, when transforms and velocities already show the result of
// the step.
void PhysicsSystem::fixedStep(float dt) {
    pushChanges();
    bullet_->setFixedTimeStep(dt);
    bullet_->step(dt);
    // Tells recycleIfEmpty that this Bullet world has been used.
    stepped_ = true;
    pullBodies();
    dispatch();
}

// ---- queries ----

std::vector<phys::DebugLine> PhysicsSystem::debugLines() {
    flush();
    return bullet_->debugLines();
}

phys::QueryFilter PhysicsSystem::filter(LayerMask mask, QueryTriggerInteraction triggers) const {
    phys::QueryFilter f;
    f.mask = mask;
    // Any value other than Collide and Ignore leaves the choice to the world's queriesHitTriggers
    // setting.
    f.triggers = triggers == QueryTriggerInteraction::Collide  ? phys::QueryTriggers::Collide
                 : triggers == QueryTriggerInteraction::Ignore ? phys::QueryTriggers::Ignore
                                                               : phys::QueryTriggers::UseWorldSetting;
    return f;
}

std::optional<RaycastHit> PhysicsSystem::toHit(const phys::RaycastHit& h) const {
    Collider* c = colliderOf(h.collider);
    // A hit whose collider is not mapped to a component is reported as no hit.
    if (!c) return std::nullopt;
    return RaycastHit{h.point, h.normal, h.distance, c, &c->gameObject(), rigidbodyOf(*c)};
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    // Builds what was attached or marked since the last flush, so a collider enabled a moment ago
    // can be hit. Transforms moved since then are sent over by pushChanges, not here.
    flush();
    // An infinite distance is cut to 100000 units; shorter ones pass unchanged.
    auto h = bullet_->raycast(origin, direction, std::min(maxDistance, kMaxQueryDistance), filter(mask, triggers));
    return h ? toHit(*h) : std::nullopt;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                  QueryTriggerInteraction triggers) {
    flush();
    std::vector<RaycastHit> out;
    for (const auto& h :
         bullet_->raycastAll(origin, direction, std::min(maxDistance, kMaxQueryDistance), filter(mask, triggers)))
        if (auto hit = toHit(h)) out.push_back(*hit);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    LayerMask mask, QueryTriggerInteraction triggers) {
    flush();
    auto h = bullet_->sphereCast(origin, radius, direction, std::min(maxDistance, kMaxQueryDistance),
                                 filter(mask, triggers));
    return h ? toHit(*h) : std::nullopt;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    QueryTriggerInteraction triggers) {
    flush();
    std::vector<Collider*> out;
    for (phys::ColliderId id : bullet_->overlapSphere(center, radius, filter(mask, triggers)))
        if (Collider* c = colliderOf(id)) out.push_back(c);
    return out;
}

} // namespace vorgo
