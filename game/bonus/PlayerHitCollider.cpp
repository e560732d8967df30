/*
 * Lets the fist catch one projectile per punch and send it off after a short freeze. The trigger
 * marks the projectile as punched, stops its body, restarts the effect and slows the arms;
 * FreezeMoment then releases the body and pushes it. HittedObj carries the projectile from the
 * first step to the second, and CanHit closes the volume to further hits in between.
 */
#include "game/bonus/PlayerHitCollider.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/bonus/BoxDynamite.h"
#include "game/bonus/BoxEnemy.h"
#include "game/bonus/FirstPersonFight.h"
#include "game/common/tags.h"

namespace vorgo {

void PlayerHitCollider::onActivate() {
    CanHit = true;
}

void PlayerHitCollider::onTriggerEnter(Collider& other) {
    GameObject& hit = other.gameObject();
    if (!CanHit || !(hit.compareTag(tags::Throwing) || hit.compareTag(tags::PlayerBullet))) return;
    // The projectile is the object of the body the collider belongs to.
    Rigidbody* body = hit.getComponentInParent<Rigidbody>();
    GameObject& projectile = body ? body->gameObject() : hit;
    CanHit = false;
    // Set before the routine starts, since FreezeMoment takes its projectile from here.
    HittedObj = &projectile;
    if (body) body->isKinematic = true; // it hangs in the air
    if (auto* box = projectile.getComponent<BoxEnemy>()) box->Hitted = true;
    if (auto* bomb = projectile.getComponent<BoxDynamite>()) bomb->Hitted = true;
    if (GameObject* effect = HitEffect.get()) {
        // Off and on again, so an effect still active from the last hit starts anew.
        effect->setActive(false);
        effect->setActive(true);
    }
    startRoutine(FreezeMoment());
    if (GameObject* arms = FighterPlayer.get())
        if (auto* fight = arms->getComponent<FirstPersonFight>()) fight->SlowAnim();
    if (auto* box = projectile.getComponent<BoxEnemy>()) box->PosStart = projectile.transform().position();
}

Routine PlayerHitCollider::FreezeMoment() {
    co_await wait(0.1);
    // Looked up again after the wait, as the projectile may have been removed meanwhile; then, or
    // without a body, there is nothing to push.
    GameObject* projectile = HittedObj.get();
    Rigidbody* body = projectile ? projectile->getComponent<Rigidbody>() : nullptr;
    if (!body) co_return;
    // Must come before the pushes: a kinematic body does not respond to forces.
    body->isKinematic = false;
    const Vec3 along = HitDirection ? HitDirection->transform().forward() : transform().forward();
    // The impulse is shared out over the mass: 12 changes the speed of a body of mass 2 by 6.
    body->AddForce(along * HitForce, ForceMode::Impulse);
    body->AddTorque(projectile->transform().up() * 1.0f, ForceMode::Impulse);
    body->AddTorque(projectile->transform().right() * 2.0f, ForceMode::Impulse);
}

namespace {
const Registration reg = registerComponent<PlayerHitCollider>("PlayerHitCollider", [](auto& t) {
    using P = PlayerHitCollider;
    t.field("FighterPlayer", &P::FighterPlayer);
    t.field("HitDirection", &P::HitDirection);
    t.field("HitEffect", &P::HitEffect);
    t.field("HitForce", &P::HitForce);
    t.field("CanHit", &P::CanHit);
    t.field("HittedObj", &P::HittedObj);
});
} // namespace

} // namespace vorgo
