/*
 * Runs a cutscene in two halves joined only by the Animator. The view entering the volume starts
 * the delayed "Do" trigger and may hide two objects at once. From then on onFrame polls the
 * Animator's states, hiding the rig and the interface while "Do" or "Do1" plays and handing over
 * to resume on "End" or "End1". Called is the latch that keeps resume to one run per pass.
 */
#include "game/player/ViewInteraction.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/player/DoublePlace.h"

namespace vorgo {

void ViewInteraction::onStart() {
    animator = gameObject().getComponent<Animator>();
    setShown(ActionButton, false);
}

void ViewInteraction::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != names::PlayerView) return;
    // Owned by this object, not the view: looking away does not call it off.
    startRoutine(doLater());
    if (otherObj) setShown(OtherObj, false);
    if (Cutscene) setShown(FlashLight, false);
}

Routine ViewInteraction::doLater() {
    co_await wait(static_cast<double>(Delay));
    if (Animator* a = animator.get()) a->SetTrigger("Do");
}

void ViewInteraction::onFrame() {
    Animator* a = animator.get();
    if (!a) return;
    const bool playing = a->isInState("Do") || a->isInState("Do1");
    // A playing state clears the latch before the check below, so a replay is handled afresh; in
    // "End" after resume, Called is still true and the frame stops there.
    if (playing) Called = false;
    if (Called) return;
    if (playing) {
        setShown(UI, false);
        setShown(Player, false);
        if (flashLight) setShown(FlashLight, false);
    }
    if (a->isInState("End") || a->isInState("End1")) resume();
}

// The player carries on from where the double stopped, looking the way it looked.
void ViewInteraction::resume() {
    // The pose is taken first, so the rig is already in place when it is shown.
    takeDoublesPlace(Player.get(), ScenePlayer.get(), PlayerCam.get(), ScenePlayerCam.get());
    setShown(Player, true);
    if (flashLight) setShown(FlashLight, true);
    setShown(UI, true);
    setShown(ActionButton, false);
    Called = true;
}

namespace {
const Registration reg = registerComponent<ViewInteraction>("ViewInteraction", [](auto& t) {
    t.field("Delay", &ViewInteraction::Delay);
    t.field("otherObj", &ViewInteraction::otherObj);
    t.field("OtherObj", &ViewInteraction::OtherObj);
    t.field("Cutscene", &ViewInteraction::Cutscene);
    t.field("flashLight", &ViewInteraction::flashLight);
    t.field("UI", &ViewInteraction::UI);
    t.field("ActionButton", &ViewInteraction::ActionButton);
    t.field("Player", &ViewInteraction::Player);
    t.field("PlayerCam", &ViewInteraction::PlayerCam);
    t.field("ScenePlayer", &ViewInteraction::ScenePlayer);
    t.field("ScenePlayerCam", &ViewInteraction::ScenePlayerCam);
    t.field("FlashLight", &ViewInteraction::FlashLight);
    t.field("animator", &ViewInteraction::animator);
    t.field("Called", &ViewInteraction::Called);
});
} // namespace

} // namespace vorgo
