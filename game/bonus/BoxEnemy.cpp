/*
 * Retags a thrown box each frame from its speed and lets a trigger contact act on that tag. Hitted
 * and PosStart are only read here; whoever punches the box has to set them. A hit ends in breakUp,
 * which leaves debris, while the end of DestroyDelay removes the box without any.
 */
#include "game/bonus/BoxEnemy.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/antagonist/LosePlayer.h"
#include "game/bonus/BonusMuscleDuck.h"
#include "game/bonus/projectile.h"
#include "game/common/tags.h"

namespace vorgo {

void BoxEnemy::onStart() {
    startRoutine(DestroyDelay());
}

void BoxEnemy::onFrame() {
    // A speed of 3 gives Throwing, punched or not; 8 gives EnemyBullet if punched and PlayerBullet
    // otherwise.
    const char* tag = bonus::speedOf(gameObject()) < 5 ? tags::Throwing : Hitted ? tags::EnemyBullet : tags::PlayerBullet;
    bonus::retag(gameObject(), tag);
}

void BoxEnemy::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag(tags::MuscleDuckBonus) && gameObject().compareTag(tags::EnemyBullet)) {
        if (auto* duck = o.getComponentInParent<BonusMuscleDuck>()) {
            // Runs from the place of the punch to the box, so the blow grows with the length of
            // the flight. Die reads it at once, so it must be set before the call.
            duck->DieDirection = transform().position() - PosStart;
            duck->PlayerBullet = &gameObject();
            duck->Die();
        }
        breakUp();
    } else if (o.compareTag(tags::Player) && gameObject().compareTag(tags::PlayerBullet) && !Hitted) {
        // The tag dates from the last retagging, so a box punched since may still read
        // PlayerBullet; the Hitted test keeps it from killing the player.
        breakUp();
        if (auto* lose = o.getComponent<LosePlayer>()) lose->Die();
    }
}

void BoxEnemy::breakUp() {
    World& w = world();
    if (Debris)
        if (GameObject* pieces = w.spawn(*Debris, transform().position(), transform().rotation()))
            pieces->transform().setLocalScale(transform().localScale());
    bonus::takeAway(gameObject());
}

Routine BoxEnemy::DestroyDelay() {
    co_await wait(TimeToDestroy);
    world().remove(&gameObject());
}

namespace {
const Registration reg = registerComponent<BoxEnemy>("BoxEnemy", [](auto& t) {
    t.field("Debris", &BoxEnemy::Debris);
    t.field("TimeToDestroy", &BoxEnemy::TimeToDestroy);
    t.field("Hitted", &BoxEnemy::Hitted);
    t.field("PosStart", &BoxEnemy::PosStart);
});
} // namespace

} // namespace vorgo
