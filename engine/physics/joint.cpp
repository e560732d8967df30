#include "engine/physics/joint.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

namespace vorgo {

namespace phys {

// The Bullet side of joints. A body's constraints leave the Bullet world with it
// (PhysicsWorld::destroyBody), so a joint whose body handle went stale only frees its own.
struct JointAccess {
    static btDiscreteDynamicsWorld* world(PhysicsWorld& w) { return w.impl_->world.get(); }
    static btRigidBody* body(PhysicsWorld& w, BodyId id) {
        BodyRec* b = w.impl_->body(id);
        return b ? b->rigid.get() : nullptr;
    }
    // Bodies out of the Bullet world (kinematic ones without a solid collider) join it.
    static void keepInWorld(PhysicsWorld& w, BodyId id) {
        if (BodyRec* b = w.impl_->body(id)) w.impl_->addBodyToWorld(*b, true);
    }
};

} // namespace phys

namespace {

// A frame whose x axis is `twist` and whose y axis is `swing` made square to it.
btMatrix3x3 jointBasis(Vec3 twist, Vec3 swing) {
    btVector3 x = phys::toBt(twist.normalized());
    if (x.fuzzyZero()) x = btVector3(1, 0, 0);
    btVector3 y = phys::toBt(swing) - x * x.dot(phys::toBt(swing));
    if (y.length2() < 1e-8f) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

float radians(float degrees) { return degrees * kDeg2Rad; }

} // namespace

struct CharacterJoint::Link {
    phys::PhysicsWorld* world = nullptr;
    phys::BodyId a, b;
    btRigidBody* bodyA = nullptr;
    btRigidBody* bodyB = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;

    // Still in that Bullet world: both handles good and naming the same bodies.
    bool live(PhysicsSystem* system) const {
        if (!system || &system->bullet() != world) return false;
        return phys::JointAccess::body(*world, a) == bodyA && phys::JointAccess::body(*world, b) == bodyB;
    }
};

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() { letGo(); }

bool CharacterJoint::holding() const { return link_ && link_->live(PhysicsSystem::of(world())); }

void CharacterJoint::letGo() {
    if (!link_) return;
    if (link_->live(PhysicsSystem::of(world())))
        phys::JointAccess::world(*link_->world)->removeConstraint(link_->constraint.get());
    link_.reset();
}

void CharacterJoint::onDeactivate() { letGo(); }
void CharacterJoint::onRemove() { letGo(); }

void CharacterJoint::onPhysicsStep() {
    Rigidbody* own = gameObject().getComponent<Rigidbody>();
    Rigidbody* other = connectedBody.get();
    PhysicsSystem* system = PhysicsSystem::of(world());
    const bool wanted = system && own && other && own != other && own->isActiveAndEnabled() &&
                        other->isActiveAndEnabled() && !(own->isKinematic && other->isKinematic);
    if (!wanted) {
        letGo();
        return;
    }
    // Brings the game's writes (kinematic off, a new pose) to both bodies first.
    const phys::BodyId a = own->ensureBody();
    const phys::BodyId b = other->ensureBody();
    phys::PhysicsWorld& bullet = system->bullet();
    btRigidBody* bodyA = phys::JointAccess::body(bullet, a);
    btRigidBody* bodyB = phys::JointAccess::body(bullet, b);
    if (!bodyA || !bodyB) {
        letGo();
        return;
    }
    if (link_ && link_->live(system) && link_->a == a && link_->b == b) return;
    letGo();

    // The anchor and axes in the body's frame (the object's pose without its scale),
    // and the same frame seen from the connected body as the two stand now.
    const Transform& t = transform();
    const btTransform worldA = bodyA->getWorldTransform();
    const btTransform worldB = bodyB->getWorldTransform();
    btTransform frameA;
    frameA.setOrigin(worldA.inverse() * phys::toBt(t.transformPoint(anchor)));
    frameA.setBasis(worldA.getBasis().transpose() * btMatrix3x3(phys::toBt(t.rotation().normalized())) *
                    jointBasis(axis, swingAxis));
    const btTransform frameB = worldB.inverse() * worldA * frameA;

    auto link = std::make_unique<Link>();
    link->world = &bullet;
    link->a = a;
    link->b = b;
    link->bodyA = bodyA;
    link->bodyB = bodyB;
    // The cone's twist is symmetric: its zero turns to the middle of the two twist limits.
    const float twistMiddle = radians(0.5f * (lowTwistLimit + highTwistLimit));
    const float twistSpan = radians(0.5f * std::fabs(highTwistLimit - lowTwistLimit));
    btTransform turnedA = frameA;
    turnedA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), twistMiddle)));
    link->constraint = std::make_unique<btConeTwistConstraint>(*bodyA, *bodyB, turnedA, frameB);
    btConeTwistConstraint& c = *link->constraint;
    // The cone's first span is the turn about the frame's z axis (swing2 here), its second
    // the turn about y, the swing axis (swing1). Limits are met once passed.
    c.setLimit(radians(std::max(swing2Limit, 0.5f)), radians(std::max(swing1Limit, 0.5f)), twistSpan);
    // Registering the link on both bodies is also what keeps them from colliding, and
    // what lets the body's removal take the constraint out of the world.
    phys::JointAccess::keepInWorld(bullet, a);
    phys::JointAccess::keepInWorld(bullet, b);
    phys::JointAccess::world(bullet)->addConstraint(&c, true);
    bodyA->activate(true);
    bodyB->activate(true);
    link_ = std::move(link);
}

namespace {
const Registration reg = registerComponent<CharacterJoint>("CharacterJoint", [](auto& t) {
    using J = CharacterJoint;
    t.field("connectedBody", &J::connectedBody);
    t.field("anchor", &J::anchor);
    t.field("axis", &J::axis);
    t.field("swingAxis", &J::swingAxis);
    t.field("lowTwistLimit", &J::lowTwistLimit);
    t.field("highTwistLimit", &J::highTwistLimit);
    t.field("swing1Limit", &J::swing1Limit);
    t.field("swing2Limit", &J::swing2Limit);
    t.property("holding", &J::holding);
});
} // namespace

} // namespace vorgo
