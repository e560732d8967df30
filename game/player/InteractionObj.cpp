/*
 * Runs a one-time interaction from button press to clean-up. The trigger callbacks set Active, a
 * press fires the animator, and onFrame then watches the animator's state to hide the rig and, at
 * the end, to call EndScene. Player and the interface are hidden and shown again by these steps
 * together, so a change to one side needs its match on the other.
 */
#include "game/player/InteractionObj.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/common/keys.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/items/ActionButton.h"
#include "game/items/Hints.h"
#include "game/items/Inventory.h"
#include "game/player/DoublePlace.h"

namespace vorgo {

namespace {

bool playing(const Animator& a) { return a.isInState("Do") || a.isInState("Do1"); }
bool ended(const Animator& a) { return a.isInState("End") || a.isInState("End1"); }

Inventory* inventoryOf(const ObjectRef& rig) {
    GameObject* p = rig.get();
    return p ? p->getComponent<Inventory>() : nullptr;
}

} // namespace

// The button callback and the E key both end in DoSmthng. If no shared button is found, the
// scene's own ActionButton reference stays in use.
void InteractionObj::onStart() {
    World& w = world();
    ActionButtonParrent = w.find(names::InteractiveControls, true);
    if (GameObject* button = action::findButton(w)) ActionButton = button;
    animator = gameObject().getComponent<Animator>();
    action::listen(ActionButton.get(), *this, [this] { _OnClick(); });
    Player = w.findWithTag(tags::Player);
}

void InteractionObj::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void InteractionObj::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

// Presses of the shared button arrive here wherever the player is; Active lets through just those
// made while the view is in this volume.
void InteractionObj::DoSmthng() {
    if (!Active) return;
    if (Animator* a = animator.get()) a->SetTrigger(Activate ? "Do1" : "Do");
    if (otherObj) setShown(OtherObj, true);
    if (GameObject* other = OtherObj.get())
        if (const InteractionObj* next = other->getComponent<InteractionObj>(); next && next->needActivate)
            startRoutine(armOther(OtherObj));
    // Hides things at the press itself; onFrame does the same, whatever Cutscene says, once a
    // playing state is reached.
    if (Cutscene) {
        setShown(Player, false);
        setShown(UI, false);
        if (flashLight) setShown(FlashLight, false);
    }
    if (gameObject().name() == "Bandage (1)") cutBandage();
}

Routine InteractionObj::armOther(ObjectRef other) {
    // The target is looked up again after the wait, since it may have been removed in that second.
    co_await wait(1.0);
    if (GameObject* o = other.get())
        if (InteractionObj* next = o->getComponent<InteractionObj>()) next->Activate = true;
}

void InteractionObj::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
    Animator* a = animator.get();
    if (!a) return;
    // A playing state clears Called, so a value left set by the scene does not stop the end from
    // being handled. Outside the playing states a set Called ends the frame here.
    if (playing(*a)) Called = false;
    if (Called) return;
    if (playing(*a)) {
        setShown(UI, false);
        setShown(Player, false);
        if (flashLight) setShown(FlashLight, false);
    }
    if (ended(*a)) {
        EndScene();
        if (flashLight) setShown(FlashLight, true);
    }
}

// Reached from onFrame in an end state, or from a scene animation. The rig takes the double's pose
// before it is switched on, so it does not appear at its old place first.
void InteractionObj::EndScene() {
    GameObject* rig = Player.get();
    if (rig && ScenePlayer) {
        takeDoublesPlace(rig, ScenePlayer.get(), PlayerCam.get(), ScenePlayerCam.get());
        rig->setActive(true);
    } else if (rig && !rig->activeSelf()) {
        // Without a double there is no pose to take, but the rig that the animation hid
        // must come back, or the player is gone for good.
        rig->setActive(true);
    }
    setShown(UI, true);
    action::show(ActionButton, false);
    if (NeedOff) startRoutine(switchOffLater());
    Called = true;
    // Each works once; the removal happens at the end of this frame.
    world().remove(this);
}

Routine InteractionObj::switchOffLater() {
    co_await wait(0.1);
    gameObject().setActive(false);
}

// Uses the tag lookup when Player is empty. DamagedHand at 1 also makes PlayerViewRay::mayGrab
// refuse to pick things up, until cutBandage sets it to 0.
void InteractionObj::HurtArm() {
    if (Inventory* inv = inventoryOf(Player ? Player : ObjectRef(world().findWithTag(tags::Player)))) {
        inv->DamagedHand = 1;
        inv->SaveInventory();
    }
}

// An index past the end or an empty reference shows nothing. A hint without the Hints component is
// shown, but no timer is started for it.
void InteractionObj::showHint(size_t index) {
    GameObject* hint = index < Hint.size() ? Hint[index].get() : nullptr;
    if (!hint) return;
    hint->setActive(true);
    if (auto* timed = hint->getComponent<Hints>()) timed->StartHint();
}

void InteractionObj::cutBandage() {
    Inventory* inv = inventoryOf(world().findWithTag(tags::Player));
    // A rig without an inventory is treated like one without scissors: the first hint appears and
    // the hand, the bandage and the store stay as they were.
    if (!inv || inv->GardenScissors != 1) {
        showHint(0);
        return;
    }
    GameObject* bandage = world().find("Bandage", true);
    // The swap of the two models is optional; the hand heals even if the parent object is not
    // found.
    if (bandage) {
        if (GameObject* whole = bandage->findChild("Bandage (1)")) whole->setActive(false);
        if (GameObject* cut = bandage->findChild("Bandage (2)")) cut->setActive(true);
    }
    inv->DamagedHand = 0;
    inv->SaveInventory();
    action::show(ActionButton, false);
    showHint(1);
    if (Store* s = world().services().store) {
        s->setInt("BandageCutted", 1);
        s->flush();
    }
    // Takes away the whole object, where EndScene removes just the component.
    world().remove(&gameObject());
}

namespace {
const Registration reg = registerComponent<InteractionObj>("InteractionObj", [](auto& t) {
    using I = InteractionObj;
    t.field("PlayerCam", &I::PlayerCam);
    t.field("ScenePlayer", &I::ScenePlayer);
    t.field("ScenePlayerCam", &I::ScenePlayerCam);
    t.field("FlashLight", &I::FlashLight);
    t.field("ActionButton", &I::ActionButton);
    t.field("UI", &I::UI);
    t.field("otherObj", &I::otherObj);
    t.field("OtherObj", &I::OtherObj);
    t.field("Activate", &I::Activate);
    t.field("needActivate", &I::needActivate);
    t.field("NeedOff", &I::NeedOff);
    t.field("flashLight", &I::flashLight);
    t.field("Cutscene", &I::Cutscene);
    t.field("Hint", &I::Hint);
    t.field("Called", &I::Called);
    t.field("animator", &I::animator);
    t.field("Player", &I::Player);
    t.field("ActionButtonParrent", &I::ActionButtonParrent);
    t.field("Active", &I::Active);
    t.op("DoSmthng", &I::DoSmthng);
    t.op("EndScene", &I::EndScene);
    t.op("HurtArm", &I::HurtArm);
});
} // namespace

} // namespace vorgo
