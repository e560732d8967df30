/*
 * Runs a thrown bomb from its fuse to its blast. onStart lights the fuse, and onFrame keeps the
 * tag in step with the speed once Hitted is set. Contact with a muscle duck or the end of the fuse
 * leads to goOff, each with its own blast template. The duck is not killed here but in
 * BonusMuscleDuck, when it touches an object tagged ExplosionForEnemy.
 */
#include "game/bonus/BoxDynamite.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/bonus/projectile.h"
#include "game/common/tags.h"

namespace vorgo {

void BoxDynamite::onStart() {
    startRoutine(ExplosionDelay());
}

void BoxDynamite::onFrame() {
    if (Hitted) bonus::retag(gameObject(), bonus::speedOf(gameObject()) < 5 ? tags::Throwing : tags::EnemyBullet);
}

void BoxDynamite::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(tags::MuscleDuckBonus) && gameObject().compareTag(tags::EnemyBullet))
        goOff(ExplosionForEnemy);
}

// The blast stands upright where the bomb was; the bomb and its fuse are gone.
void BoxDynamite::goOff(const TemplateRef& blast) {
    // With no template set, the bomb still disappears, just without a blast.
    if (blast) world().spawn(*blast, transform().position(), Quat::identity());
    bonus::takeAway(gameObject());
}

Routine BoxDynamite::ExplosionDelay() {
    co_await wait(Timer);
    world().log().info("ExplosePlayer");
    goOff(ExplosionForPlayer);
}

namespace {
const Registration reg = registerComponent<BoxDynamite>("BoxDynamite", [](auto& t) {
    t.field("ExplosionForPlayer", &BoxDynamite::ExplosionForPlayer);
    t.field("ExplosionForEnemy", &BoxDynamite::ExplosionForEnemy);
    t.field("Timer", &BoxDynamite::Timer);
    t.field("Hitted", &BoxDynamite::Hitted);
});
} // namespace

} // namespace vorgo
