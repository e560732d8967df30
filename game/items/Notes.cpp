/*
 * Opens a reading panel from the action button or E, as long as the player's view is in the
 * volume. The trigger callbacks set Active, which DoSmthng checks first; closing goes through
 * HideNote alone.
 */
#include "game/items/Notes.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/items/ActionButton.h"

namespace vorgo {

void Notes::onStart() { action::listen(ActionButton.get(), *this, [this] { DoSmthng(); }); }

void Notes::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void Notes::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void Notes::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

void Notes::DoSmthng() {
    if (!Active) return;
    if (GameObject* n = Note.get()) n->setActive(true);
    // BrickNote is left alone unless the flag is set, even if it is filled in.
    if (brickNote)
        if (GameObject* b = BrickNote.get()) b->setActive(false);
}

// Does not look at Active, so the panel can be closed after the view has left the volume, and does
// not bring the brick back.
void Notes::HideNote() {
    if (GameObject* n = Note.get()) n->setActive(false);
}

namespace {
const Registration reg = registerComponent<Notes>("Notes", [](auto& t) {
    t.field("ActionButton", &Notes::ActionButton);
    t.field("Note", &Notes::Note);
    t.field("brickNote", &Notes::brickNote);
    t.field("BrickNote", &Notes::BrickNote);
    t.field("Active", &Notes::Active);
    t.op("DoSmthng", &Notes::DoSmthng);
    t.op("HideNote", &Notes::HideNote);
});
} // namespace

} // namespace vorgo
