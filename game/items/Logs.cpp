/*
 * Lets a held pile go in stages. DoSmthng does the immediate part and starts two routines that
 * wait from the same press, so the push comes at 0.5 s and the constant forces end at 4 s, 3.5 s
 * later. Each stage walks Woods again and skips entries without an object or without the component
 * it needs.
 */
#include "game/items/Logs.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/common/objects.h"
#include "game/items/ActionButton.h"

namespace vorgo {

namespace {

Rigidbody* bodyOf(const ObjectRef& log) {
    GameObject* o = log.get();
    return o ? o->getComponent<Rigidbody>() : nullptr;
}

} // namespace

void Logs::onStart() { action::listen(ActionButton.get(), *this, [this] { DoSmthng(); }); }

void Logs::onFrame() {
    Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void Logs::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void Logs::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

void Logs::DoSmthng() {
    if (!Active) return;
    action::show(ActionButton, false);
    setShown(Planks, false);
    for (const ObjectRef& log : Woods)
        if (Rigidbody* b = bodyOf(log)) {
            // A kinematic body ignores gravity and forces, so this has to come before the push.
            // Waking the body makes sure one that had gone to sleep starts to move.
            b->isKinematic = false;
            b->WakeUp();
        }
    startRoutine(push());
    startRoutine(stopForces());
    if (LogSound) {
        logSound = world().spawn(*LogSound, transform().position(), transform().rotation());
        // The removal is scheduled for this very copy, so it does not depend on logSound, which a
        // later use overwrites.
        if (GameObject* s = logSound.get()) world().remove(s, kSoundLife);
    }
}

Routine Logs::push() {
    co_await wait(kPushDelay);
    // The facing is read after the wait, so it is the one at the moment of the push. Facing (0, 0,
    // 1) with PushForce 10 gives each log the impulse (0, 0, 10); being an impulse, it moves
    // heavier logs less.
    const Vec3 impulse = transform().forward() * PushForce;
    for (const ObjectRef& log : Woods)
        if (Rigidbody* b = bodyOf(log)) b->AddForce(impulse, ForceMode::Impulse);
}

Routine Logs::stopForces() {
    co_await wait(kForceTime);
    for (const ObjectRef& log : Woods)
        if (GameObject* o = log.get())
            if (ConstantForce* f = o->getComponent<ConstantForce>()) f->setEnabled(false);
}

namespace {
const Registration reg = registerComponent<Logs>("Logs", [](auto& t) {
    t.field("ActionButton", &Logs::ActionButton);
    t.field("Planks", &Logs::Planks);
    t.field("Woods", &Logs::Woods);
    t.field("LogSound", &Logs::LogSound);
    t.field("PushForce", &Logs::PushForce);
    t.field("Active", &Logs::Active);
    t.field("logSound", &Logs::logSound);
    t.op("DoSmthng", &Logs::DoSmthng);
});
} // namespace

} // namespace vorgo
