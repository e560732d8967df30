/*
 * Opens and closes a container by firing "Open" and "Close" on its Animator, with the Open flag
 * remembering which comes next. The trigger callbacks set Active, and both the button and E lead
 * to DoSmthng, which picks one of three paths: locked, closing or opening. Opening a filled
 * container is final, as it ends by removing this component.
 */
#include "game/items/OpenSmn.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "game/common/names.h"
#include "game/common/tags.h"
#include "game/items/ActionButton.h"

namespace vorgo {

void OpenSmn::onStart() {
    World& w = world();
    animator = gameObject().getComponent<Animator>();
    ActionButtonParrent = w.find(names::InteractiveControls, true);
    // Must come before listen below, which is given whatever this field holds at that moment.
    ActionButton = action::findButton(w);
    Player = w.findWithTag(tags::Player);
    action::listen(ActionButton.get(), *this, [this] { DoSmthng(); });
}

void OpenSmn::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void OpenSmn::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void OpenSmn::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

void OpenSmn::fire(const char* trigger) {
    if (Animator* a = animator.get()) a->SetTrigger(trigger);
}

void OpenSmn::DoSmthng() {
    if (!Active) return;
    if (Locked) {
        // Without the key it simply does not move: no hint.
        if (!pickedKey) return;
        // The trigger is chosen from the old state and the flag is flipped afterwards: with Open
        // false it fires "Open" and leaves Open true. This path returns before the steps for
        // Filled.
        fire(Open ? "Close" : "Open");
        Open = !Open;
        return;
    }
    if (Open) {
        fire("Close");
        Open = false;
        // Reached by a filled container that was already Open before its first use, since opening
        // one below removes this component.
        if (Filled) {
            if (Animator* a = animator.get()) a->setEnabled(false);
            if (GameObject* o = Object.get()) o->setActive(false);
        }
        return;
    }
    fire("Open");
    Open = true;
    if (!Filled) return;
    // Emptied once: it stays open, and its volume no longer covers the content's.
    if (GameObject* o = Object.get()) o->setActive(true);
    if (BoxCollider* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
    setEnabled(false);
    // Only this script goes; the Animator is a separate component and stays to play the opening.
    world().remove(this);
}

namespace {
const Registration reg = registerComponent<OpenSmn>("OpenSmn", [](auto& t) {
    t.field("Locked", &OpenSmn::Locked);
    t.field("pickedKey", &OpenSmn::pickedKey);
    t.field("Filled", &OpenSmn::Filled);
    t.field("Object", &OpenSmn::Object);
    t.field("Active", &OpenSmn::Active);
    t.field("Open", &OpenSmn::Open);
    t.field("animator", &OpenSmn::animator);
    t.field("ActionButtonParrent", &OpenSmn::ActionButtonParrent);
    t.field("ActionButton", &OpenSmn::ActionButton);
    t.field("Player", &OpenSmn::Player);
    t.op("DoSmthng", &OpenSmn::DoSmthng);
});
} // namespace

} // namespace vorgo
