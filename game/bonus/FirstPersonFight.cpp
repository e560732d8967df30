/*
 * Turns Q or a click into the "Hit" trigger and gives the punch clip its operations for opening
 * and closing the fist's hit volume. PlayerHitCollider calls back into SlowAnim when the fist
 * lands, which slows the arms until a routine restores them. The late step copies the view's pose
 * to the arms.
 */
#include "game/bonus/FirstPersonFight.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/bonus/PlayerHitCollider.h"
#include "game/bonus/mount.h"

namespace vorgo {

void FirstPersonFight::onStart() {
    m_Animator = gameObject().getComponent<Animator>();
}

void FirstPersonFight::onFrame() {
    const Input* input = world().services().input;
    if (input && (input->getKeyDown("Q") || clickedOnView())) Hit();
}

void FirstPersonFight::onLateFrame() {
    bonus::follow(View, Mount);
}

// A click the window already held captured: a punch, not the click that captured the
// mouse (the cannon tells them apart the same way).
bool FirstPersonFight::clickedOnView() const {
    // Not tested for null here: onFrame calls this only after its own test of input.
    Input* input = world().services().input;
    if (!input->cursor().captured()) return false;
    for (const PointerEvent& e : input->pointerEvents())
        if (e.id == 0 && e.kind == PointerEvent::Kind::Down) return true;
    return false;
}

void FirstPersonFight::Hit() {
    if (Animator* a = m_Animator.get()) a->SetTrigger("Hit");
}

void FirstPersonFight::setCollider(bool on) {
    if (GameObject* o = HitCollider.get())
        if (Collider* c = o->getComponent<Collider>()) c->setEnabled(on);
}

void FirstPersonFight::ColliderOn() {
    setCollider(true);
    // A hit clears CanHit, so it is set again here for the new punch.
    if (GameObject* o = HitCollider.get())
        if (auto* fist = o->getComponent<PlayerHitCollider>()) fist->CanHit = true;
}

void FirstPersonFight::ColliderOff() {
    // CanHit is left as it is: a punch that met nothing leaves it true.
    setCollider(false);
}

void FirstPersonFight::SlowAnim() {
    if (Animator* a = m_Animator.get()) a->speed = 0.1f;
    startRoutine(NormalizeAnimator());
}

Routine FirstPersonFight::NormalizeAnimator() {
    co_await wait(0.1);
    // Goes back to 1, not to a remembered speed, so another normal speed for the arms would be
    // lost after the first hit.
    if (Animator* a = m_Animator.get()) a->speed = 1;
}

namespace {
const Registration reg = registerComponent<FirstPersonFight>("FirstPersonFight", [](auto& t) {
    using F = FirstPersonFight;
    t.field("HitCollider", &F::HitCollider);
    t.field("View", &F::View);
    t.field("Mount", &F::Mount);
    t.field("m_Animator", &F::m_Animator);
    t.op("Hit", &F::Hit);
    t.op("ColliderOn", &F::ColliderOn);
    t.op("ColliderOff", &F::ColliderOff);
    t.op("SlowAnim", &F::SlowAnim);
});
} // namespace

} // namespace vorgo
