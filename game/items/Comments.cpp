/*
 * Shows a remark while the player's view is inside this object's volume. The trigger callbacks
 * keep Active and the button in step, and both the button and E end in DoSmthng, which does
 * nothing unless Active is set. How the remark goes away depends on its object: its own Hints
 * timer, or else a routine here.
 */
#include "game/items/Comments.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/items/ActionButton.h"
#include "game/items/Hints.h"

namespace vorgo {

void Comments::onStart() { action::listen(ActionButton.get(), *this, [this] { DoSmthng(); }); }

void Comments::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void Comments::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void Comments::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

// The plain waits run independently: asks at 0 s and 3 s call HideComment at 5 s and at 8 s.
void Comments::DoSmthng() {
    if (!Active) return;
    GameObject* c = Comment.get();
    if (!c) return;
    c->setActive(true);
    // The button stays: asking again restarts the hint, or adds another 5 s wait.
    if (Hints* h = c->getComponent<Hints>()) h->StartHint();
    else startRoutine(HideCommentDelay());
}

void Comments::HideComment() {
    if (GameObject* c = Comment.get()) c->setActive(false);
}

Routine Comments::HideCommentDelay() {
    co_await wait(5);
    HideComment();
}

namespace {
const Registration reg = registerComponent<Comments>("Comments", [](auto& t) {
    t.field("ActionButton", &Comments::ActionButton);
    t.field("Comment", &Comments::Comment);
    t.field("Active", &Comments::Active);
    t.op("DoSmthng", &Comments::DoSmthng);
    t.op("HideComment", &Comments::HideComment);
});
} // namespace

} // namespace vorgo
