/*
 * Gives the object's body an impulse when the player presses the action button or E from within
 * its trigger volume. Entering and leaving that volume set `Active` and show or hide the button.
 * Both inputs end in DoSmthng, which checks `Active`, so a press made elsewhere does nothing.
 */
#include "game/world/ForceKick.h"

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/items/ActionButton.h"

namespace vorgo {

namespace {
// The object's own solid collider, not its kick volume.
Collider* solidCollider(GameObject& o) {
    for (Collider* c : o.getComponents<Collider>())
        if (!c->isTrigger) return c;
    return nullptr;
}
} // namespace

void ForceKick::onStart() {
    action::listen(ActionButton.get(), *this, [this] { DoSmthng(); });
    GameObject* view = PlayerView.get();
    PhysicsSystem* physics = PhysicsSystem::of(world());
    // The button is hooked up before this return, so the kick still works when there is no view or
    // physics system; only the collision exemption is skipped.
    if (!view || !physics) return;
    Collider* viewCollider = view->getComponent<Collider>();
    Collider* own = solidCollider(gameObject());
    if (viewCollider && own) physics->ignoreCollision(*viewCollider, *own);
}

void ForceKick::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void ForceKick::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void ForceKick::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

void ForceKick::DoSmthng() {
    if (!Active) return;
    const GameObject* cannon = Cannon.get();
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    // The cannon gives the direction, wherever the player stands: a forward of (0, 0, 1) with a
    // ShotForce of 5 makes an impulse of (0, 0, 5).
    if (cannon && body) body->AddForce(cannon->transform().forward() * ShotForce, ForceMode::Impulse);
}

namespace {
const Registration reg = registerComponent<ForceKick>("ForceKick", [](auto& t) {
    t.field("ActionButton", &ForceKick::ActionButton);
    t.field("Cannon", &ForceKick::Cannon);
    t.field("ShotForce", &ForceKick::ShotForce);
    t.field("PlayerView", &ForceKick::PlayerView);
    t.field("Active", &ForceKick::Active);
    t.op("DoSmthng", &ForceKick::DoSmthng);
});
} // namespace

} // namespace vorgo
