/*
 * Retags its object every frame by the speed of its body, and the trigger handler reads that tag
 * to decide whether a hit breaks it. A countdown kept in timer and isCounting removes the object
 * when it runs out: leaving a "StopTimer" object starts it, entering one stops and refills it.
 */
#include "game/items/ThrowBullet.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/common/tags.h"

namespace vorgo {

void ThrowBullet::onStart() { ResetStopTimer(); }

void ThrowBullet::ResetStopTimer() {
    isCounting = false;
    timer = TimerOff;
}

// The tag is set before the early return, so it stays current while no countdown runs. Without a
// Rigidbody the object never counts as fast.
void ThrowBullet::onFrame() {
    GameObject& self = gameObject();
    const Rigidbody* body = self.getComponent<Rigidbody>();
    bool fast = body && body->speed() >= kBulletSpeed;
    self.setTag(fast ? tags::ThrowBullet : tags::Throwing);
    if (!isCounting) return;
    timer -= world().time().deltaTime;
    if (timer <= 0) {
        isCounting = false;
        world().remove(&self);
    }
}

void ThrowBullet::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    // The own tag is the one the latest onFrame set; the speed at the moment of contact is not
    // measured here.
    if (o.compareTag("BreakThrowing") && gameObject().compareTag(tags::ThrowBullet)) {
        Crash();
        return;
    }
    if (o.name() == "StopTimer") ResetStopTimer();
}

void ThrowBullet::onTriggerExit(Collider& other) {
    // With TimerOff at 0 the first counted frame would already remove the object, so no countdown
    // is started then.
    if (other.gameObject().name() == "StopTimer" && TimerOff > 0) StartTime();
}

void ThrowBullet::Crash() {
    GameObject& self = gameObject();
    if (self.isRemoving()) return; // a second hit in the same step
    const Transform& t = self.transform();
    if (Debris)
        if (GameObject* d = world().spawn(*Debris, t.position(), t.rotation())) d->transform().setLocalScale(t.localScale());
    self.setActive(false);
    world().remove(&self);
}

namespace {
const Registration reg = registerComponent<ThrowBullet>("ThrowBullet", [](auto& t) {
    t.field("Debris", &ThrowBullet::Debris);
    t.field("TimerOff", &ThrowBullet::TimerOff);
    t.field("timer", &ThrowBullet::timer);
    t.field("isCounting", &ThrowBullet::isCounting);
    t.op("Crash", &ThrowBullet::Crash);
    t.op("StartTime", &ThrowBullet::StartTime);
    t.op("ResetStopTimer", &ThrowBullet::ResetStopTimer);
});
} // namespace

} // namespace vorgo
