/*
 * Runs the car as a small sequence: fill the tank, check the gate, drive off, show the aftermath.
 * The E key and the on-screen button both end in DoSmthng, which acts only while the trigger
 * callbacks keep Active set and takes one step per press. From then on onFrame follows the
 * animator's states, keeping the player and controls hidden during the escape and switching on the
 * cutscene at the end.
 */
#include "game/antagonist/CarInGarage.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/common/names.h"
#include "game/common/tags.h"
#include "game/items/ActionButton.h"
#include "game/items/Inventory.h"

namespace vorgo {

void CarInGarage::onStart() {
    World& w = world();
    animator = gameObject().getComponent<Animator>();
    ActionButtonParrent = w.find(names::InteractiveControls, true);
    ActionButton = action::findButton(w);
    Player = w.findWithTag(tags::Player);
    action::listen(ActionButton.get(), *this, [this] { _OnClick(); });
}

void CarInGarage::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void CarInGarage::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

// Hides both hints, so it serves either failed attempt.
Routine CarInGarage::HideCommentDelay() {
    co_await wait(5.0);
    setShown(TankHint, false);
    setShown(GateHint, false);
}

void CarInGarage::playerOff() {
    if (GameObject* p = Player.get()) {
        world().log().info("Player off");
        p->setActive(false);
    }
}

void CarInGarage::DoSmthng() {
    if (!Active) return;
    Animator* a = animator.get();
    if (!TankFilled) {
        GameObject* p = Player.get();
        const Inventory* inv = p ? p->getComponent<Inventory>() : nullptr;
        if (inv && inv->Canister == 1) {
            // The canister is poured in and stays in the inventory.
            if (a) a->SetTrigger("TankFill");
            action::show(ActionButton, false);
            // Set as the animation is triggered, not when it ends; the return below keeps this
            // same press from going on to the gate check.
            TankFilled = true;
        } else {
            setShown(TankHint, true);
            startRoutine(HideCommentDelay());
        }
        return;
    }
    GameObject* marker = OpenGateMarker.get();
    // A missing marker counts as a shut gate and leads to the gate hint.
    if (marker && marker->activeInHierarchy()) {
        world().log().info("Player off");
        if (a) a->SetTrigger("CarEscape");
        setShown(Player, false);
        setShown(UI, false);
        marker->setActive(false);
        // Further presses now return at the top of DoSmthng, so the escape is not triggered twice.
        Active = false;
        return;
    }
    setShown(GateHint, true);
    startRoutine(HideCommentDelay());
}

void CarInGarage::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
    // Comes after the key check, so Called turns off the animation watch but not the E key.
    if (Called) return;
    const Animator* a = animator.get();
    if (!a) return;
    // The player sits in the car while it drives off: kept out of play every frame.
    if (a->isInState("CarEscape")) {
        setShown(UI, false);
        playerOff();
    }
    if (a->isInState("End") || a->isInState("End1")) {
        GameObject* cuts = world().find(names::CutScenes);
        // Runs on every frame spent in an end state; a missing parent or child is passed over.
        if (GameObject* after = cuts ? cuts->findChild(names::AfterCrash) : nullptr) after->setActive(true);
    }
}

namespace {
const Registration reg = registerComponent<CarInGarage>("CarInGarage", [](auto& t) {
    t.field("TankHint", &CarInGarage::TankHint);
    t.field("GateHint", &CarInGarage::GateHint);
    t.field("OpenGateMarker", &CarInGarage::OpenGateMarker);
    t.field("UI", &CarInGarage::UI);
    t.field("Called", &CarInGarage::Called);
    t.field("animator", &CarInGarage::animator);
    t.field("ActionButtonParrent", &CarInGarage::ActionButtonParrent);
    t.field("ActionButton", &CarInGarage::ActionButton);
    t.field("Player", &CarInGarage::Player);
    t.field("Active", &CarInGarage::Active);
    t.field("TankFilled", &CarInGarage::TankFilled);
    t.op("DoSmthng", &CarInGarage::DoSmthng);
});
} // namespace

} // namespace vorgo
