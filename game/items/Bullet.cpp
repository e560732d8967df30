/*
 * Keeps a projectile's tag in step with its speed on every frame and limits its life. It can end
 * early through Crash, which leaves debris at the same position and rotation.
 */
#include "game/items/Bullet.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/common/tags.h"

namespace vorgo {

void Bullet::onStart() { world().remove(&gameObject(), kLifetime); }

void Bullet::onFrame() {
    GameObject& self = gameObject();
    const Rigidbody* body = self.getComponent<Rigidbody>();
    // An object without a Rigidbody counts as slow.
    bool fast = body && body->speed() >= kBulletSpeed;
    self.setTag(fast ? tags::Bullet : tags::Untagged);
}

void Bullet::Crash() {
    GameObject& self = gameObject();
    // A Crash on an object already being removed must not spawn debris again.
    if (self.isRemoving()) return;
    const Transform& t = self.transform();
    if (BoxDebris) world().spawn(*BoxDebris, t.position(), t.rotation());
    world().remove(&self);
}

namespace {
const Registration reg = registerComponent<Bullet>("Bullet", [](auto& t) {
    t.field("BoxDebris", &Bullet::BoxDebris);
    t.op("Crash", &Bullet::Crash);
});
} // namespace

} // namespace vorgo
