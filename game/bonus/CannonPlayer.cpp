#include "game/bonus/CannonPlayer.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/bonus/mount.h"

namespace vorgo {

void CannonPlayer::onFrame() {
    const Input* input = world().services().input;
    if (!input) return;
    GameObject* button = ShootButton.get();
    const bool buttonShown = button && button->activeInHierarchy();
    if (input->getKeyDown("LeftAlt") || (buttonShown && clickedOnView())) Shoot();
}

// A click the window already held captured: the player's shot, not the click that
// captured the mouse (the cursor lock of the rig tells them apart the same way).
bool CannonPlayer::clickedOnView() const {
    Input* input = world().services().input;
    if (!input->cursor().captured()) return false;
    for (const PointerEvent& e : input->pointerEvents())
        if (e.id == 0 && e.kind == PointerEvent::Kind::Down) return true;
    return false;
}

void CannonPlayer::onLateFrame() {
    bonus::follow(View, Mount);
}

void CannonPlayer::Shoot() {
    World& w = world();
    if (GameObject* muzzle = Cannon.get(); muzzle && Bullet) {
        const Transform& t = muzzle->transform();
        bullet = w.spawn(*Bullet, t.position(), t.rotation());
        if (GameObject* b = bullet.get())
            if (Rigidbody* body = b->getComponent<Rigidbody>()) body->AddForce(t.forward() * ShotForce, ForceMode::Impulse);
    }
    if (GameObject* button = ShootButton.get()) button->setActive(false);
    // Every shot brings the button back after its own wait, keyboard shots too.
    startRoutine(ButtonBack());
}

Routine CannonPlayer::ButtonBack() {
    co_await wait(FireRate);
    if (GameObject* button = ShootButton.get()) button->setActive(true);
}

namespace {
const Registration reg = registerComponent<CannonPlayer>("CannonPlayer", [](auto& t) {
    using C = CannonPlayer;
    t.field("Cannon", &C::Cannon);
    t.field("Bullet", &C::Bullet);
    t.field("ShootButton", &C::ShootButton);
    t.field("FireRate", &C::FireRate);
    t.field("ShotForce", &C::ShotForce);
    t.field("View", &C::View);
    t.field("Mount", &C::Mount);
    t.field("bullet", &C::bullet);
    t.op("Shoot", &C::Shoot);
});
} // namespace

} // namespace vorgo
