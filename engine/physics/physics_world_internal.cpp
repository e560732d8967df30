// Bookkeeping of PhysicsWorldImpl: records, Bullet presence, filtering and events.
#include "engine/physics/geometry.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/solver_rows.h"

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace vorgo::phys {

// Pairs pass the broadphase only when some collider of one may touch some collider of the
// other; Bullet's swept (continuous) collision asks this too, so ignore pairs hold there.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorldImpl& w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return w_.objectsMayInteract(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorldImpl& w_;
};

// A body's colliders share one compound object, so the broadphase can only filter whole
// bodies; contact points between colliders that must not touch are dropped before solving.
class FilteredWorld : public btDiscreteDynamicsWorld {
public:
    FilteredWorld(PhysicsWorldImpl& w, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                  btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), w_(w) {}

    void solveConstraints(btContactSolverInfo& info) override {
        auto multi = [this](const btCollisionObject* o) {
            return o->getUserIndex2() == kObjectBody && w_.bodies[o->getUserIndex()]->children.size() > 1;
        };
        btDispatcher* d = getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            if (!multi(m->getBody0()) && !multi(m->getBody1())) continue;
            for (int p = m->getNumContacts() - 1; p >= 0; --p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                ColliderId a = w_.resolve(m->getBody0(), pt.m_index0);
                ColliderId b = w_.resolve(m->getBody1(), pt.m_index1);
                if (!w_.pairAllowed(a, b)) m->removeContactPoint(p);
            }
        }
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

    // Bullet refreshes the bounds of every awake object at each step, but only dynamic bodies
    // move inside a step: triggers, kinematic bodies and movers are moved by us, and their
    // bounds are updated there and then (in an arena of copies with their foot triggers,
    // five of every six refreshes were of those).
    void updateAabbs() override {
        // Bodies posed before the step are awake dynamic ones, refreshed below with the rest.
        for (BodyId id : w_.boundsPending)
            if (BodyRec* b = w_.body(id); b && !b->rigid->isActive()) w_.updateAabb(b->rigid.get());
        w_.boundsPending.clear();
        if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (rb->isActive() && !rb->isStaticOrKinematicObject()) updateSingleAabb(rb);
        }
    }

    // Bullet's own loop, less its damping: drag is ours, Bullet's damping stays zero (and
    // its additional damping off), and a velocity times powf(1, dt) is the same velocity.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (rb->isStaticOrKinematicObject()) continue;
            if (rb->getLinearDamping() != 0 || rb->getAngularDamping() != 0) rb->applyDamping(timeStep);
            predict(*rb, timeStep, rb->getInterpolationWorldTransform());
        }
    }

    // Bullet's loop, with the same prediction as above; speculative restitution, which
    // stays off here, is Bullet's own.
    void integrateTransforms(btScalar timeStep) override {
        if (m_applySpeculativeContactRestitution)
            return btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (!turnless(*rb) || rb->getCcdSquareMotionThreshold() != 0 || !rb->isActive() ||
                rb->isStaticOrKinematicObject()) {
                integrateTransformsInternal(&rb, 1, timeStep);
                continue;
            }
            rb->setHitFraction(1);
            btTransform next;
            predict(*rb, timeStep, next);
            rb->proceedToTransform(next);
        }
    }

    // Bullet predicts every awake body's motion here only to see whether it moves further
    // than its swept-collision threshold in the step; a body without one (all but the
    // continuous ones) can never get a predictive contact, and needs only its hit fraction reset.
    void createPredictiveContacts(btScalar timeStep) override {
        releasePredictiveContacts();
        swept_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (rb->getCcdSquareMotionThreshold() != 0) swept_.push_back(rb);
            else rb->setHitFraction(1);
        }
        if (swept_.empty()) return;
        w_.flushPendingBounds(); // the sweeps search the broadphase
        createPredictiveContactsInternal(swept_.data(), int(swept_.size()), timeStep);
    }

private:
    // A body with no angular velocity keeps its orientation through a step. Bullet would
    // turn it by an identity rotation, through a quaternion and back, which only moves its
    // basis by rounding; a walking body (rotation frozen) is such a body at every step.
    static bool turnless(const btRigidBody& rb) { return rb.getAngularVelocity().isZero(); }
    static void predict(btRigidBody& rb, btScalar timeStep, btTransform& out) {
        if (!turnless(rb)) return rb.predictIntegratedTransform(timeStep, out);
        out.setBasis(rb.getWorldTransform().getBasis());
        out.setOrigin(rb.getWorldTransform().getOrigin() + rb.getLinearVelocity() * timeStep);
    }

    PhysicsWorldImpl& w_;
    std::vector<btRigidBody*> swept_; // kept, so a step allocates nothing
};

PhysicsWorldImpl::PhysicsWorldImpl(const WorldSettings& s) : settings(s) {
    matrix.fill(kAllLayers);
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    primitives.install(*dispatcher);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = makeSolver();
    filter = std::make_unique<PairFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    world = std::make_unique<FilteredWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(toBt(s.gravity));
    // The solver stops iterating once an iteration changes the impulses by less than this
    // (squared residual): resting stacks converge in a few of their ten iterations.
    world->getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
    // Islands are solved in batches of at least 8 bodies (Bullet's default is 128), and each
    // batch stops on its own residual: a settled pile no longer iterates on because a walker
    // in the same batch still pushes, while lone walkers still share a batch's setup.
    world->getSolverInfo().m_minimumSolverBatchSize = 8;
    // Static colliders keep their bounds until we move them (and then update them at once).
    world->setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Bullet objects go before the world; shapes after the objects that use them.
    for (auto& b : bodies)
        if (b->alive && b->rigid->isInWorld()) world->removeRigidBody(b->rigid.get());
    for (auto& c : colliders)
        if (c->alive && c->inWorld) removeObject(c->object.get());
    world.reset();
}

ColliderId PhysicsWorldImpl::resolve(const btCollisionObject* o, int childIndex) const {
    uint32_t slot = uint32_t(o->getUserIndex());
    if (o->getUserIndex2() == kObjectBody) {
        const BodyRec& b = *bodies[slot];
        if (childIndex < 0 || size_t(childIndex) >= b.children.size()) {
            // A compound with one child is unambiguous even when Bullet leaves no index.
            return b.children.size() == 1 ? b.children[0] : ColliderId{};
        }
        return b.children[size_t(childIndex)];
    }
    if (o->getUserIndex2() == kObjectCollider) return colliderId(slot);
    return {};
}

bool PhysicsWorldImpl::isDynamicCollider(const ColliderRec& c) const {
    const BodyRec* b = body(c.body);
    return b && !b->kinematic;
}

bool PhysicsWorldImpl::ignored(const ColliderRec& a, ColliderId b) const {
    return !a.ignores.empty() && std::binary_search(a.ignores.begin(), a.ignores.end(), b);
}

bool PhysicsWorldImpl::pairAllowed(ColliderId ia, ColliderId ib) const {
    if (ia == ib) return false;
    const ColliderRec* a = collider(ia);
    const ColliderRec* b = collider(ib);
    if (!a || !b || !a->enabled || !b->enabled) return false;
    if (!a->body.isNull() && a->body == b->body) return false;
    if (!(matrix[size_t(a->layer)] & layerBit(b->layer))) return false;
    if (a->trigger || b->trigger) {
        // Resting colliders never meet, except two triggers: a view volume that has not moved
        // yet still finds the pickup volume it starts in.
        if (a->stationary && b->stationary && !(a->trigger && b->trigger)) return false;
    } else if (!isDynamicCollider(*a) && !isDynamicCollider(*b)) {
        return false; // static, kinematic and movers never need contacts among themselves
    }
    return !ignored(*a, ib);
}

namespace {
template <class F> bool anyCollider(const PhysicsWorldImpl& w, const btCollisionObject* o, F&& f) {
    if (o->getUserIndex2() == kObjectBody) {
        for (ColliderId c : w.bodies[size_t(o->getUserIndex())]->children)
            if (f(c)) return true;
        return false;
    }
    if (o->getUserIndex2() == kObjectCollider) return f(w.colliderId(uint32_t(o->getUserIndex())));
    return false;
}
} // namespace

bool PhysicsWorldImpl::objectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    return anyCollider(*this, a, [&](ColliderId ca) {
        return anyCollider(*this, b, [&](ColliderId cb) { return pairAllowed(ca, cb); });
    });
}

bool PhysicsWorldImpl::queryAccepts(ColliderId id, const QueryFilter& f) const {
    const ColliderRec* c = collider(id);
    return c && queryAccepts(*c, id, f);
}

bool PhysicsWorldImpl::queryAccepts(const ColliderRec& c, ColliderId id, const QueryFilter& f) const {
    if (!c.enabled || id == f.ignore) return false;
    if (!(f.mask & layerBit(c.layer))) return false;
    if (c.trigger) {
        bool hit = f.triggers == QueryTriggers::UseWorldSetting ? settings.queriesHitTriggers
                                                                 : f.triggers == QueryTriggers::Collide;
        if (!hit) return false;
    }
    return true;
}

bool PhysicsWorldImpl::queryMayAccept(const btCollisionObject* o, const QueryFilter& f) const {
    return queryMayAccept(o, f, [](ColliderId, const ColliderRec&) { return true; });
}

bool PhysicsWorldImpl::startsInside(const ColliderRec& c, Vec3 origin, float radius) const {
    Vec3 q;
    const btTransform frame = colliderWorld(c);
    const Vec3 local = toVec(frame.invXform(toBt(origin)));
    if (auto* box = std::get_if<BoxShape>(&c.desc)) q = geometry::closestOnBox(*box, local);
    else if (auto* s = std::get_if<SphereShape>(&c.desc)) q = geometry::closestOnSphere(*s, local);
    else if (auto* cap = std::get_if<CapsuleShape>(&c.desc)) q = geometry::closestOnCapsule(*cap, local);
    else return false; // meshes and terrain
    return (q - local).length() < radius + 1e-5f;
}

btTransform PhysicsWorldImpl::bodyTransform(const ColliderRec& c) const {
    const BodyRec* b = body(c.body);
    return b ? b->objectTransform() : btTransform::getIdentity();
}

btTransform PhysicsWorldImpl::colliderWorld(const ColliderRec& c) const {
    if (c.mover) return c.object->getWorldTransform();
    return bodyTransform(c) * c.frame;
}

void PhysicsWorldImpl::setFrame(ColliderRec& c, Vec3 center, Quat rotation) {
    c.center = center;
    c.rotation = rotation.normalized();
    c.frame = toBt(c.center, c.rotation);
}

void PhysicsWorldImpl::addObject(btCollisionObject* o) {
    if (auto* rb = btRigidBody::upcast(o)) world->addRigidBody(rb, 1, -1);
    else world->addCollisionObject(o, 1, -1);
}

void PhysicsWorldImpl::removeObject(btCollisionObject* o) {
    if (auto* rb = btRigidBody::upcast(o)) world->removeRigidBody(rb);
    else world->removeCollisionObject(o);
}

namespace {
// Bullet's btTransform ==, all four floats of each basis row and of the origin, in one go.
inline bool sameFrame(const btTransform& a, const btTransform& b) {
#if !defined(__SSE__)
    return a == b;
#else
    auto eq = [](const btVector3& x, const btVector3& y) {
        return _mm_cmpeq_ps(_mm_loadu_ps(x.m_floats), _mm_loadu_ps(y.m_floats));
    };
    const btMatrix3x3 &p = a.getBasis(), &q = b.getBasis();
    const __m128 all = _mm_and_ps(_mm_and_ps(eq(p[0], q[0]), eq(p[1], q[1])),
                                  _mm_and_ps(eq(p[2], q[2]), eq(a.getOrigin(), b.getOrigin())));
    return _mm_movemask_ps(all) == 0xf;
#endif
}

// Whether two broadphase volumes meet, as Bullet's Intersect (a NaN meets nothing), in
// one comparison of all three axes.
inline bool meets(const btDbvtVolume& a, const btDbvtVolume& b) {
#if !defined(__SSE__)
    return Intersect(a, b);
#else
    const __m128 lo = _mm_cmple_ps(_mm_loadu_ps(a.Mins().m_floats), _mm_loadu_ps(b.Maxs().m_floats));
    const __m128 hi = _mm_cmpge_ps(_mm_loadu_ps(a.Maxs().m_floats), _mm_loadu_ps(b.Mins().m_floats));
    return (_mm_movemask_ps(_mm_and_ps(lo, hi)) & 7) == 7;
#endif
}
} // namespace

template <class F> void PhysicsWorldImpl::eachProxy(const btVector3& lo, const btVector3& hi, F&& f) const {
    // Bullet's box query (btDbvtBroadphase::aabbTest) without its allocations and calls
    // through a base class: both trees, depth first, in the same order (a node's second
    // child before its first). Children are tested before they are kept, and the walk
    // goes straight on into one of them.
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    constexpr size_t kInline = 128;
    const btDbvtNode* inline_[kInline];
    std::vector<const btDbvtNode*> spill;
    size_t depth = 0;
    for (const btDbvt& tree : broadphase->m_sets) {
        const btDbvtNode* n = tree.m_root;
        if (!n || !meets(n->volume, box)) continue;
        for (;;) {
            if (n->isleaf()) {
                f(static_cast<btBroadphaseProxy*>(n->data));
            } else {
                const btDbvtNode* first = n->childs[1];
                const btDbvtNode* second = n->childs[0];
                const bool a = meets(first->volume, box), b = meets(second->volume, box);
                if (a) {
                    if (b) {
                        if (depth < kInline) inline_[depth] = second;
                        else spill.push_back(second);
                        ++depth;
                    }
                    n = first;
                    continue;
                }
                if (b) {
                    n = second;
                    continue;
                }
            }
            if (depth == 0) break;
            --depth;
            if (depth < kInline) {
                n = inline_[depth];
            } else {
                n = spill.back();
                spill.pop_back();
            }
        }
    }
}

void PhysicsWorldImpl::wakeTouching(btCollisionObject* o) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    // What overlaps this one now, and may touch it.
    eachProxy(proxy->m_aabbMin, proxy->m_aabbMax, [&](btBroadphaseProxy* p) {
        auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
        auto* rb = btRigidBody::upcast(other);
        if (rb && other != o && !rb->isStaticOrKinematicObject() && objectsMayInteract(o, other)) rb->activate(true);
    });
}

void PhysicsWorldImpl::attach(ColliderRec& c, ColliderId id) {
    bool own = c.mover || c.body.isNull() || c.trigger;
    if (!own || !c.enabled || c.inWorld) return;
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c.object.get();
    o->setUserIndex(int(id.index));
    o->setUserIndex2(kObjectCollider);
    if (!c.mover) {
        o->setCollisionShape(c.shape.get());
        int flags = o->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                               btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= c.body.isNull() ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        // Triggers stay awake so that bodies asleep inside them still count as inside.
        if (c.trigger || !c.body.isNull()) o->forceActivationState(DISABLE_DEACTIVATION);
        else o->forceActivationState(ISLAND_SLEEPING); // solid statics: no bounds update each step
        o->setWorldTransform(objectFrame(c, colliderWorld(c)));
        o->setInterpolationWorldTransform(o->getWorldTransform());
    }
    addObject(o);
    c.inWorld = true;
}

void PhysicsWorldImpl::detach(ColliderRec& c) {
    if (!c.inWorld) return;
    wakeTouching(c.object.get());
    removeObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorldImpl::refresh(ColliderRec& c, ColliderId id) {
    detach(c);
    if (BodyRec* b = body(c.body)) rebuildBody(*b);
    attach(c, id);
}

bool PhysicsWorldImpl::dropPair(ColliderRec& a, ColliderRec& b) {
    auto objectOf = [&](ColliderRec& c) -> btCollisionObject* {
        if (c.inWorld) return c.object.get();
        const BodyRec* owner = body(c.body);
        if (owner && owner->direct && c.childIndex >= 0 && owner->rigid->isInWorld()) return owner->rigid.get();
        return nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob || oa == ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return false;
    broadphase->getOverlappingPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                                 ob->getBroadphaseHandle(), dispatcher.get());
    // As taking them out and back in would: what touches them wakes, and so do they.
    for (btCollisionObject* o : {oa, ob}) {
        wakeTouching(o);
        if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    }
    return true;
}

void PhysicsWorldImpl::updateMassProps(BodyRec& b) {
    btRigidBody* rb = b.rigid.get();
    if (b.kinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        float total = 0;
        for (ColliderId id : b.children) total += geometry::volume(collider(id)->desc);
        btVector3 inertia(0, 0, 0);
        for (ColliderId id : b.children) {
            const ColliderRec& c = *collider(id);
            float share = total > 0 ? geometry::volume(c.desc) / total : 1.0f / float(b.children.size());
            float m = b.mass * share;
            btVector3 local;
            c.shape->calculateLocalInertia(m, local);
            // Child rotation: keep the diagonal of R I R^T; offsets: parallel axes.
            btMatrix3x3 r(toBt(c.rotation.normalized()));
            btMatrix3x3 rotated = r.scaled(local) * r.transpose();
            btVector3 o = toBt(c.center);
            inertia += btVector3(rotated[0][0] + m * (o.y() * o.y() + o.z() * o.z()),
                                 rotated[1][1] + m * (o.x() * o.x() + o.z() * o.z()),
                                 rotated[2][2] + m * (o.x() * o.x() + o.y() * o.y()));
        }
        if (b.children.empty()) inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
        rb->setMassProps(b.mass, inertia);
    }
    rb->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    rb->updateInertiaTensor();
}

void PhysicsWorldImpl::applyBodyMode(BodyRec& b) {
    btRigidBody* rb = b.rigid.get();
    updateMassProps(b);
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        b.velocityStep = 0;
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setCollisionFlags(flags);
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    }
    int bodyFlags = rb->getFlags();
    rb->setFlags(b.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(b.useGravity ? world->getGravity() : btVector3(0, 0, 0));
    if (b.continuous && !b.kinematic && !b.children.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float r = std::min({half.x(), half.y(), half.z()});
        rb->setCcdMotionThreshold(r * 0.5f);
        rb->setCcdSweptSphereRadius(r * 0.9f);
    } else {
        rb->setCcdMotionThreshold(0);
    }
}

bool PhysicsWorldImpl::wantsWorld(const BodyRec& b) const {
    // A kinematic body without a solid collider touches nothing, and its triggers are
    // objects of their own: leaving it out spares every ray and every move a proxy.
    // Joints need both bodies in the world.
    return !b.kinematic || !b.children.empty() || b.rigid->getNumConstraintRefs() > 0;
}

void PhysicsWorldImpl::flushPendingBounds() {
    for (BodyId id : boundsPending)
        if (BodyRec* b = body(id)) updateAabb(b->rigid.get());
    boundsPending.clear();
}

void PhysicsWorldImpl::updateAabb(btCollisionObject* o) { refreshBounds(o, broadphase->m_prediction); }

namespace {
// How far a trigger's broadphase leaf reaches ahead of its motion, in its own half sizes.
constexpr btScalar kTriggerLeafLead = 1;

// Bullet's stage lists of broadphase proxies, as its broadphase keeps them (its own list
// helpers are private to it): the most recently updated proxy first.
void stageRemove(btDbvtProxy* p, btDbvtProxy*& list) {
    if (p->links[0]) p->links[0]->links[1] = p->links[1];
    else list = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
}
void stageAppend(btDbvtProxy* p, btDbvtProxy*& list) {
    p->links[0] = nullptr;
    p->links[1] = list;
    if (list) list->links[0] = p;
    list = p;
}
} // namespace

void PhysicsWorldImpl::updateTriggerAabb(btCollisionObject* o) {
    // Bullet grows a moved leaf by 5 cm, and by a lead along its motion when the
    // broadphase's prediction is on. That stays off for the world: dynamic bodies join
    // islands over broadphase pairs, so fatter leaves would change what sleeps. A trigger
    // joins no island and pushes nothing, so its leaf gets the lead: a walker's catch
    // sphere and foot triggers leave their leaf (a re-insertion with a pair search) far
    // less often. The bounds themselves stay exact, and the narrow phase still decides
    // every overlap; only which pairs the cache holds early changes.
    refreshBounds(o, kTriggerLeafLead);
}

void PhysicsWorldImpl::refreshBounds(btCollisionObject* o, btScalar lead) {
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (!proxy) return;
    // A dynamic body's bounds also cover its predicted motion: Bullet's own refresh.
    if (const btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject())
        return world->updateSingleAabb(o);
    // The bounds as Bullet's refresh works them out (shape bounds grown by the contact
    // breaking threshold). Most moves of a trigger or a kinematic body stay inside the
    // fattened leaf of their proxy, and then Bullet's broadphase only files the proxy
    // as updated in this stage: done here, without the calls through its interfaces.
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= pad;
    hi += pad;
    btDbvtBroadphase& bp = *broadphase;
    const bool sane = o->isStaticObject() || (hi - lo).length2() < btScalar(1e12);
    if (sane && proxy->stage != btDbvtBroadphase::STAGECOUNT &&
        proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
        ++bp.m_updates_call;
        stageRemove(proxy, bp.m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        proxy->stage = bp.m_stageCurrent;
        stageAppend(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
        return;
    }
    // Leaving its leaf (a re-insertion and a pair search), or out of bounds: Bullet's way.
    const btScalar prediction = bp.m_prediction;
    bp.m_prediction = lead;
    world->updateSingleAabb(o);
    bp.m_prediction = prediction;
}

void PhysicsWorldImpl::settleVelocity(BodyRec& b) {
    if (b.velocityStep <= 0) return;
    btRigidBody& rb = *b.rigid;
    // What Bullet's own saveKinematicState does for the bodies in its world.
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(rb.getInterpolationWorldTransform(), rb.getWorldTransform(), b.velocityStep,
                                       linear, angular);
    rb.setLinearVelocity(linear);
    rb.setAngularVelocity(angular);
    rb.setInterpolationLinearVelocity(linear);
    rb.setInterpolationAngularVelocity(angular);
    b.velocityStep = 0;
}

void PhysicsWorldImpl::addBodyToWorld(BodyRec& b, bool always) {
    if (b.rigid->isInWorld() || (!always && !wantsWorld(b))) return;
    settleVelocity(b);
    // Bullet measures a kinematic body's next velocity from its interpolation frame.
    if (b.kinematic) b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    world->addRigidBody(b.rigid.get(), 1, -1);
    // Adding resets gravity for bodies that use the world's.
    if (!b.useGravity) b.rigid->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorldImpl::removeBodyFromWorld(BodyRec& b) {
    if (!b.rigid->isInWorld()) return;
    wakeTouching(b.rigid.get());
    world->removeRigidBody(b.rigid.get());
}

void PhysicsWorldImpl::rebuildBody(BodyRec& b) {
    removeBodyFromWorld(b);
    auto compound = std::make_unique<btCompoundShape>();
    b.children.clear();
    for (ColliderId id : b.colliders) {
        ColliderRec& c = *collider(id);
        c.childIndex = -1;
        if (!c.enabled || c.trigger) continue;
        c.childIndex = int(b.children.size());
        compound->addChildShape(c.frame, c.shape.get());
        b.children.push_back(id);
    }
    // A body of one collider uses that shape itself: Bullet sweeps only convex shapes
    // against fast motion (a compound is not one), and a compound costs a level of
    // collision work for nothing. The collider must sit at the body's origin, or the body
    // must not turn from contacts (then the Bullet frame moves to the collider).
    btTransform offset = btTransform::getIdentity();
    b.direct = false;
    if (b.children.size() == 1) {
        const ColliderRec& only = *collider(b.children[0]);
        const bool centred = only.center == Vec3{} && only.rotation == Quat{};
        b.direct = only.shape->isConvex() && (centred || (!b.kinematic && b.freezeRotation));
        if (b.direct && !centred) offset = toBt(only.center, only.rotation);
    }
    if (!(offset == b.offset)) {
        const btTransform object = b.objectTransform();
        const btTransform motion = b.rigid->getInterpolationWorldTransform() * b.offsetInverse;
        b.offset = offset;
        b.offsetInverse = offset.inverse();
        b.offsetIdentity = offset == btTransform::getIdentity();
        b.rigid->setWorldTransform(object * b.offset);
        b.rigid->setInterpolationWorldTransform(motion * b.offset);
    }
    b.rigid->setCollisionShape(b.direct ? collider(b.children[0])->shape.get() : compound.get());
    b.compound = std::move(compound);
    updateListening(b);
    applyBodyMode(b);
    addBodyToWorld(b);
    if (!b.kinematic) b.rigid->activate(true);
}

void PhysicsWorldImpl::updateListening(BodyRec& b) {
    b.listens = kListenNone;
    for (ColliderId id : b.children) b.listens |= collider(id)->listens;
}

bool PhysicsWorldImpl::objectListens(const btCollisionObject* o, uint8_t what) const {
    const uint32_t slot = uint32_t(o->getUserIndex());
    if (o->getUserIndex2() == kObjectBody) return (bodies[slot]->listens & what) != 0;
    if (o->getUserIndex2() == kObjectCollider) return (colliders[slot]->listens & what) != 0;
    return false;
}

void PhysicsWorldImpl::syncTriggers(BodyRec& b) {
    const btTransform& bullet = b.rigid->getWorldTransform();
    std::optional<btTransform> frame; // the object's, worked out for the first collider that needs it
    for (ColliderId id : b.colliders) {
        ColliderRec& c = *collider(id);
        if (!c.inWorld) continue;
        // A collider where the body's Bullet frame is (a foot's trigger at the foot, a catch
        // sphere round the capsule's centre) is at that frame, with no round trip through
        // the object's.
        btTransform t;
        if (sameFrame(c.frame, b.offset)) {
            t = objectFrame(c, bullet);
        } else {
            if (!frame) frame = b.objectTransform();
            t = objectFrame(c, *frame * c.frame);
        }
        // A trigger that stays where it was keeps its bounds (and the broadphase its work).
        if (sameFrame(t, c.object->getWorldTransform())) continue;
        // Nor does a sphere that only turned (a walker's catch sphere as he turns).
        const bool sameBounds = c.object->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                                t.getOrigin() == c.object->getWorldTransform().getOrigin();
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        if (sameBounds) continue;
        if (c.trigger) updateTriggerAabb(c.object.get());
        else updateAabb(c.object.get());
    }
}

std::optional<ColliderId> PhysicsWorldImpl::createMoverCollider(float radius, float height, int layer,
                                                                uint64_t user, Vec3 center) {
    uint32_t slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        slot = uint32_t(colliders.size());
        colliders.push_back(std::make_unique<ColliderRec>());
    }
    ColliderRec& c = *colliders[slot];
    c.alive = true;
    c.desc = CapsuleShape{radius, height};
    c.shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
    c.mover = true;
    c.layer = layer & 31;
    c.userValue = user;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBt(center));
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->forceActivationState(DISABLE_DEACTIVATION);
    c.object = std::move(rb);
    ColliderId id = colliderId(slot);
    attach(c, id);
    return id;
}

void PhysicsWorldImpl::destroyColliderNow(ColliderId id) {
    ColliderRec* c = collider(id);
    if (!c) return;
    detach(*c);
    if (BodyRec* b = body(c->body)) {
        std::erase(b->colliders, id);
        c->enabled = false;
        rebuildBody(*b);
    }
    for (ColliderId other : c->ignores)
        if (ColliderRec* o = collider(other)) std::erase(o->ignores, id);
    c->object.reset();
    c->shape.reset();
    c->meshArray.reset();
    uint32_t generation = c->generation + 1;
    *c = ColliderRec{};
    c->generation = generation;
    freeColliders.push_back(id.index);
}

namespace {
// What stops the mover: solid, enabled colliders on layers that meet its own, not ignored.
bool blocksMover(const PhysicsWorldImpl& w, ColliderId mover, ColliderId other) {
    const ColliderRec* m = w.collider(mover);
    const ColliderRec* c = w.collider(other);
    if (!m || !c || other == mover || !c->enabled || c->trigger) return false;
    return (w.matrix[size_t(m->layer)] & layerBit(c->layer)) && !w.ignored(*m, other);
}

bool objectBlocksMover(const PhysicsWorldImpl& w, ColliderId mover, const btCollisionObject* o) {
    return anyCollider(w, o, [&](ColliderId c) { return blocksMover(w, mover, c); });
}

int childOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    return o->getUserIndex2() == kObjectBody && info ? info->m_triangleIndex : -1;
}

struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorldImpl& w;
    ColliderId mover;
    btVector3 delta;
    std::optional<SweepHit> best;
    MoverSweep(const PhysicsWorldImpl& wi, ColliderId m, btVector3 d) : w(wi), mover(m), delta(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectBlocksMover(w, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderId id = w.resolve(r.m_hitCollisionObject, childOf(r.m_hitCollisionObject, r.m_localShapeInfo));
        if (!blocksMover(w, mover, id)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.fuzzyZero()) return m_closestHitFraction;
        n.normalize();
        if (n.dot(delta) > 0) n = -n; // triangles may face either way
        if (best && r.m_hitFraction >= best->fraction) return m_closestHitFraction;
        best = SweepHit{id, r.m_hitFraction, toVec(n), toVec(r.m_hitPointLocal) /* world space despite the name */};
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct MoverContacts : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl& w;
    ColliderId mover;
    const btCollisionObject* self;
    std::vector<Penetration> found;
    MoverContacts(const PhysicsWorldImpl& wi, ColliderId m, const btCollisionObject* s) : w(wi), mover(m), self(s) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectBlocksMover(w, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (cp.getDistance() >= 0) return 0;
        bool selfIsA = a->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        ColliderId id = w.resolve(other, other->getUserIndex2() == kObjectBody ? (selfIsA ? indexB : indexA) : -1);
        if (!blocksMover(w, mover, id)) return 0;
        // The normal on B points from B to A: out of the other object when the mover is A.
        btVector3 n = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found.push_back({id, toVec(n), -cp.getDistance()});
        return 0;
    }
};
} // namespace

std::optional<SweepHit> PhysicsWorldImpl::sweepMover(ColliderId moverId, Vec3 from, Vec3 to) const {
    const ColliderRec* m = collider(moverId);
    if (!m) return std::nullopt;
    btVector3 a = toBt(from), b = toBt(to);
    MoverSweep cb(*this, moverId, b - a);
    world->convexSweepTest(static_cast<const btConvexShape*>(m->shape.get()),
                           btTransform(btQuaternion::getIdentity(), a), btTransform(btQuaternion::getIdentity(), b),
                           cb);
    return cb.best;
}

std::optional<Vec3> PhysicsWorldImpl::moverGroundNormal(ColliderId moverId, Vec3 from, float length) const {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        const PhysicsWorldImpl& w;
        ColliderId mover;
        Ray(const PhysicsWorldImpl& wi, ColliderId m, btVector3 a, btVector3 b)
            : ClosestRayResultCallback(a, b), w(wi), mover(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return objectBlocksMover(w, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            ColliderId id = w.resolve(r.m_collisionObject, childOf(r.m_collisionObject, r.m_localShapeInfo));
            if (!blocksMover(w, mover, id)) return m_closestHitFraction;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    btVector3 a = toBt(from), b = toBt(from - Vec3{0, length, 0});
    Ray cb(*this, moverId, a, b);
    rayTest(a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    btVector3 n = cb.m_hitNormalWorld.normalized();
    return toVec(n.y() < 0 ? -n : n);
}

namespace {

// Where the ray from `o` along `d` (t from 0 to 1) enters a primitive in its own frame;
// nothing when it misses or starts inside. `n` is the outward normal there.
bool enterBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t, btVector3& n) {
    btScalar near = -BT_LARGE_FLOAT, far = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > near) near = t1, axis = i;
        far = std::min(far, t2);
        if (near > far) return false;
    }
    if (axis < 0 || near < 0 || near > 1) return false;
    t = near;
    n.setZero();
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool enterSphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t, btVector3& n) {
    const btScalar a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
    if (c < 0 || a < SIMD_EPSILON) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar hit = (-b - btSqrt(disc)) / a;
    if (hit < 0 || hit > 1) return false;
    t = hit;
    n = (o + d * hit) / r;
    return true;
}

// Capsule along y: a cylinder of `half` either side of the middle and two caps.
bool enterCapsule(const btVector3& o, const btVector3& d, btScalar r, btScalar half, btScalar& t, btVector3& n) {
    bool found = false;
    const btScalar a = d.x() * d.x() + d.z() * d.z();
    if (a > SIMD_EPSILON) {
        const btScalar b = o.x() * d.x() + o.z() * d.z(), c = o.x() * o.x() + o.z() * o.z() - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar hit = (-b - btSqrt(disc)) / a;
            const btScalar y = o.y() + d.y() * hit;
            if (hit >= 0 && hit <= 1 && btFabs(y) <= half) {
                t = hit;
                n = btVector3(o.x() + d.x() * hit, 0, o.z() + d.z() * hit) / r;
                found = true;
            }
        }
    }
    for (btScalar side : {half, -half}) {
        btScalar tc;
        btVector3 nc;
        const btVector3 cap(0, side, 0);
        if (enterSphere(o - cap, d, r, tc, nc) && (o.y() + d.y() * tc - side) * side >= 0 && (!found || tc < t)) {
            t = tc;
            n = nc;
            found = true;
        }
    }
    return found;
}

enum class Entry { Hit, Miss, General };

// Whether a point lies well inside a sphere or capsule posed at `frame` (nearer its middle
// than 0.999 of its radius), worked out in the world: a ray from there enters nothing of
// it (the exact test could find an entry only by a rounding error at the ray's start, and
// queries drop such hits as started inside), so it needs no test in the shape's own
// frame. A caster's own body and catch sphere, which its ground rays start in, are such
// candidates.
bool deepInside(const btCollisionShape* shape, const btTransform& frame, const btVector3& p) {
    constexpr btScalar kDeep = 0.999f;
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius() * kDeep;
        return (p - frame.getOrigin()).length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        const btVector3 v = p - frame.getOrigin();
        const btVector3 axis = frame.getBasis().getColumn(cap->getUpAxis());
        const btScalar half = cap->getHalfHeight();
        const btScalar along = btMax(-half, btMin(half, v.dot(axis)));
        const btScalar r = cap->getRadius() * kDeep;
        return (v - axis * along).length2() < r * r;
    }
    default: return false;
    }
}

// Whether a point (in the primitive's own frame) lies more than `gap` outside it.
bool clearOutside(const btCollisionShape* shape, const btVector3& p, btScalar gap) {
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btVector3 q = p;
        q.setMax(-half);
        q.setMin(half);
        return (p - q).length2() > gap * gap;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius() + gap;
        return p.length2() > r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        const btScalar half = cap->getHalfHeight(), r = cap->getRadius() + gap;
        const btVector3 axis(0, btMax(-half, btMin(half, p.y())), 0);
        return (p - axis).length2() > r * r;
    }
    default: return false;
    }
}

Entry enterPrimitive(const btCollisionShape* shape, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n) {
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        return enterBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n) ? Entry::Hit
                                                                                                         : Entry::Miss;
    case SPHERE_SHAPE_PROXYTYPE:
        return enterSphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n) ? Entry::Hit : Entry::Miss;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        if (cap->getUpAxis() != 1) return Entry::General;
        return enterCapsule(o, d, cap->getRadius(), cap->getHalfHeight(), t, n) ? Entry::Hit : Entry::Miss;
    }
    default: return Entry::General;
    }
}

} // namespace

// Rays whose bounding box is at most this thick across are walked by their box.
constexpr btScalar kThinRay = 0.05f;
// A ray's start this far outside a shape is outside by any test, whatever the frame it is
// worked out in (float error at 10 km is under a millimetre).
constexpr btScalar kClearOfStart = 1e-3f;

void PhysicsWorldImpl::rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
                               bool* clearOfStart) const {
    // As Bullet's own ray test walks the broadphase, with the narrow phase of the three
    // primitives worked out exactly.
    struct Walk : btBroadphaseRayCallback {
        btVector3 from, to;
        btCollisionWorld::RayResultCallback& cb;
        bool* clearOfStart;
        bool ignored = false;
        Walk(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& c, bool* clear)
            : from(a), to(b), cb(c), clearOfStart(clear ? clear : &ignored) {}
        // What Bullet's tree walk along the ray needs (the walk by box does not).
        void prepare() {
            btVector3 dir = (to - from).normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = dir.dot(to - from);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (cb.m_closestHitFraction == 0) return false;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const btCollisionShape* shape = object->getCollisionShape();
            const btTransform& frame = object->getWorldTransform();
            *clearOfStart = false;
            if (deepInside(shape, frame, from)) return true;
            const btVector3 o = frame.invXform(from), d = frame.getBasis().transpose() * (to - from);
            btScalar t = 1;
            btVector3 n;
            // The exact test first: most candidates of a short ray are missed, and then
            // nobody needs to ask whether they could have been hit.
            switch (enterPrimitive(shape, o, d, t, n)) {
            case Entry::General:
                if (!cb.needsCollision(object->getBroadphaseHandle())) return true;
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to), object, shape, frame, cb);
                return true;
            case Entry::Miss: return true;
            case Entry::Hit: break;
            }
            if (!(t < cb.m_closestHitFraction)) return true;
            // Entered from outside; far enough out that no start-inside test can say otherwise.
            *clearOfStart = clearOutside(shape, o, kClearOfStart);
            if (cb.needsCollision(object->getBroadphaseHandle())) {
                btCollisionWorld::LocalRayResult r(object, nullptr, frame.getBasis() * n, t);
                cb.addSingleResult(r, true);
            }
            return true;
        }
    } walk(from, to, cb, clearOfStart);
    // A ray along an axis (a ground probe, a level sight line) meets the same tree nodes as
    // its bounding box, and boxes are the cheaper test; others go through Bullet's ray walk.
    const btVector3 extent = (to - from).absolute();
    const int longest = extent.maxAxis();
    if (extent[(longest + 1) % 3] <= kThinRay && extent[(longest + 2) % 3] <= kThinRay) {
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        eachProxy(lo, hi, [&](btBroadphaseProxy* p) { walk.process(p); });
        return;
    }
    walk.prepare();
    broadphase->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

std::vector<Penetration> PhysicsWorldImpl::moverPenetrations(ColliderId moverId) const {
    const ColliderRec* m = collider(moverId);
    if (!m || !m->inWorld) return {};
    MoverContacts cb(*this, moverId, m->object.get());
    world->contactTest(m->object.get(), cb);
    return cb.found;
}

namespace {
// Walks the old and the new pair lists (both sorted by key) and hands over the pairs of
// one phase, in key order: entered (new only), stayed (in both, the new one), left (old only).
template <class Pair, class Emit>
void diffPairs(const std::vector<Pair>& prev, const std::vector<Pair>& cur, ContactPhase phase, Emit&& emit) {
    size_t i = 0, j = 0;
    while (i < prev.size() || j < cur.size()) {
        if (j == cur.size() || (i < prev.size() && prev[i].key() < cur[j].key())) {
            if (phase == ContactPhase::Leave) emit(prev[i]);
            ++i;
        } else if (i == prev.size() || cur[j].key() < prev[i].key()) {
            if (phase == ContactPhase::Enter) emit(cur[j]);
            ++j;
        } else {
            if (phase == ContactPhase::Stay) emit(cur[j]);
            ++i, ++j;
        }
    }
}

constexpr float kContactSlop = 0.01f; // resting contacts hover around zero separation
constexpr ContactPhase kPhases[] = {ContactPhase::Enter, ContactPhase::Stay, ContactPhase::Leave};
// Leaves first for triggers: a collider that moves from one volume into another in one
// step is out of the old one before it is in the new one (the shared action button that
// the new one shows stays shown).
constexpr ContactPhase kTriggerPhases[] = {ContactPhase::Leave, ContactPhase::Enter, ContactPhase::Stay};
} // namespace

void PhysicsWorldImpl::collectEvents() {
    // Gathered into kept buffers: a step allocates nothing once the lists have grown.
    std::vector<TriggerPair>& triggers = triggerScratch;
    std::vector<ContactPair>& contacts = contactScratch;
    triggers.clear();
    contacts.clear();
    auto velocityOf = [&](const ColliderRec& c) -> Vec3 {
        if (c.mover) return toVec(static_cast<btRigidBody*>(c.object.get())->getLinearVelocity());
        const BodyRec* b = body(c.body);
        if (!b) return {};
        return b->kinematic ? toVec(b->rigid->getLinearVelocity()) : b->stepVelocity;
    };

    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        // Most pairs (boxes on a floor, walkers against boxes) have nobody listening on either
        // side for what they can give: triggers are objects of their own without contact
        // response, so a pair of two responding objects gives contacts only.
        const uint8_t can = m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()
                                ? kListenContacts
                                : kListenTriggers;
        if (!objectListens(m->getBody0(), can) && !objectListens(m->getBody1(), can)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderId a = resolve(m->getBody0(), pt.m_index0);
            ColliderId b = resolve(m->getBody1(), pt.m_index1);
            const ColliderRec* pa = collider(a);
            const ColliderRec* pb = collider(b);
            if (!pa || !pb) continue;
            const ColliderRec& ca = *pa;
            const ColliderRec& cb = *pb;
            const uint8_t listens = ca.listens | cb.listens;
            // What nobody hears or what does not touch is left before the pair's rules.
            if (ca.trigger || cb.trigger) {
                if (pt.getDistance() > 0 || !(listens & kListenTriggers) || !pairAllowed(a, b)) continue;
                bool aIsTrigger = ca.trigger && (!cb.trigger || a < b);
                if (aIsTrigger) triggers.push_back({a, b, ca.userValue, cb.userValue});
                else triggers.push_back({b, a, cb.userValue, ca.userValue});
                continue;
            }
            if (pt.getDistance() > kContactSlop || !(listens & kListenContacts) || !pairAllowed(a, b)) continue;
            ContactPoint cp{toVec(pt.getPositionWorldOnB()), toVec(pt.m_normalWorldOnB), pt.getDistance()};
            bool swap = b < a;
            if (swap) cp = {toVec(pt.getPositionWorldOnA()), -toVec(pt.m_normalWorldOnB), pt.getDistance()};
            ColliderId lo = swap ? b : a, hi = swap ? a : b;
            const ColliderRec& rl = *collider(lo);
            const ColliderRec& rh = *collider(hi);
            contacts.push_back({lo, hi, rl.userValue, rh.userValue, velocityOf(rl) - velocityOf(rh), 1, {cp},
                                uint32_t(contacts.size())});
        }
    }
    // Trigger pairs of whole objects keep no manifold, only whether they touch.
    for (const TriggerTouch* t : primitives.triggerPairs()) {
        if (!t->touching) continue;
        ColliderId a = resolve(t->body0, -1);
        ColliderId b = resolve(t->body1, -1);
        const ColliderRec* pa = collider(a);
        const ColliderRec* pb = collider(b);
        if (!pa || !pb || !((pa->listens | pb->listens) & kListenTriggers) || !pairAllowed(a, b)) continue;
        const ColliderRec& ca = *pa;
        const ColliderRec& cb = *pb;
        if (ca.trigger && (!cb.trigger || a < b))
            triggers.push_back({a, b, ca.userValue, cb.userValue});
        else
            triggers.push_back({b, a, cb.userValue, ca.userValue});
    }

    auto byKey = [](const auto& x, const auto& y) { return x.key() < y.key(); };
    auto sameKey = [](const auto& x, const auto& y) { return x.key() == y.key(); };
    std::sort(triggers.begin(), triggers.end(), byKey);
    triggers.erase(std::unique(triggers.begin(), triggers.end(), sameKey), triggers.end());
    // By pair, points in the order they came (a stable sort would allocate).
    std::sort(contacts.begin(), contacts.end(), [](const ContactPair& x, const ContactPair& y) {
        return x.key() != y.key() ? x.key() < y.key() : x.order < y.order;
    });
    {
        // One pair per collider pair, with up to four of its points.
        size_t out = 0;
        for (size_t i = 0; i < contacts.size(); ++i) {
            if (out > 0 && contacts[out - 1].key() == contacts[i].key()) {
                ContactPair& merged = contacts[out - 1];
                if (merged.pointCount < 4) merged.points[size_t(merged.pointCount++)] = contacts[i].points[0];
            } else {
                contacts[out++] = contacts[i];
            }
        }
        contacts.resize(out);
    }

    triggerEvents.clear();
    for (ContactPhase phase : kTriggerPhases)
        diffPairs(triggerPairs, triggers, phase, [&](const TriggerPair& t) {
            triggerEvents.push_back({t.trigger, t.other, t.triggerUser, t.otherUser, phase});
        });
    contactEvents.clear();
    for (ContactPhase phase : kPhases)
        diffPairs(contactPairs, contacts, phase, [&](const ContactPair& c) {
            ContactEvent e{c.a, c.b, c.userA, c.userB, phase, c.relativeVelocity, c.pointCount, c.points};
            if (phase == ContactPhase::Leave) e.pointCount = 0, e.relativeVelocity = {};
            contactEvents.push_back(e);
        });
    triggerPairs.swap(triggers);
    contactPairs.swap(contacts);
}

} // namespace vorgo::phys
