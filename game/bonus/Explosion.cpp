/*
 * Pushes each non-kinematic body that enters the trigger: a lift, a shove along the ground and a
 * small random spin, all as impulses on the nearest rigid body at or above the collider that
 * entered.
 */
#include "game/bonus/Explosion.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/common/tags.h"

namespace vorgo {

void Explosion::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    ImpulseDirection = o.transform().position() - transform().position();
    ImpulseDirection.y = 0;
    // Skipped within about 0.0001 units of the centre (1e-8 is the squared length), as a zero
    // vector gives no direction to look along.
    if (ImpulseDirection.lengthSquared() > 1e-8f) transform().setRotation(Quat::lookRotation(ImpulseDirection));

    Rigidbody* body = o.getComponentInParent<Rigidbody>();
    if (!body || body->isKinematic) return;
    Random& random = world().random();
    // Whole numbers, both ends included.
    const bool bone = o.compareTag(tags::Bone);
    const int up = bone ? random.range(25, 35) : random.range(10, 20);
    const int out = bone ? random.range(5, 10) : random.range(2, 5);
    body->AddForce(Vec3::up() * float(up), ForceMode::Impulse);
    // An offset of (2, 1, 0) is flattened to (2, 0, 0), so out = 4 pushes with 8.
    body->AddForce(ImpulseDirection * float(out), ForceMode::Impulse);
    const Transform& t = body->transform();
    body->AddTorque(t.up() * float(random.range(-1, 1)), ForceMode::Impulse);
    body->AddTorque(t.right() * float(random.range(-2, 2)), ForceMode::Impulse);
}

namespace {
const Registration reg = registerComponent<Explosion>("Explosion", [](auto& t) {
    t.field("ImpulseDirection", &Explosion::ImpulseDirection);
});
} // namespace

} // namespace vorgo
