// The shared action button and the view trigger, as every interactive component meets them.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/common/names.h"
#include "game/common/objects.h"

namespace vorgo::action {

// "InteractiveControls" → "ActionButton"; the panel may still be hidden at scene start.
inline GameObject* findButton(const World& world) {
    GameObject* panel = world.find(names::InteractiveControls, true);
    return panel ? panel->findChild(names::ActionButton) : nullptr;
}

// Adds `fn` as a click listener owned by `owner` (dropped when it is removed) and hides
// the button.
template <class Fn>
void listen(GameObject* button, const Component& owner, Fn fn) {
    if (!button) return;
    if (Button* b = button->getComponent<Button>()) b->addListener(owner, std::move(fn));
    button->setActive(false);
}

inline void show(const ObjectRef& button, bool on) { setShown(button, on); }

// Interactive objects know the player's view trigger by its name, not by a tag.
inline bool isPlayerView(const Collider& other) { return other.gameObject().name() == names::PlayerView; }

} // namespace vorgo::action
