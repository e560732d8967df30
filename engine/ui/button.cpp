/*
 * Turns pointer state into a tint and a click into calls; press() and release() only track which
 * pointers hold the button and do not click by themselves.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace vorgo {

// The state is checked once, so a binding that disables the button does not stop the listeners of
// the same click.
void Button::click() {
    if (!isActiveAndEnabled() || !interactable) return;
    // Copied: a bound call may change the bindings of this very button.
    std::vector<UiCall> calls = onClick;
    for (const UiCall& c : calls) invoke(c, world());
    listeners_.call();
}

Color Button::currentTint() const {
    if (!interactable) return disabledColor;
    if (isPressed()) return pressedColor;
    if (isHovered()) return highlightedColor;
    return normalColor;
}

// A pointer still down when the button is deactivated would otherwise leave it pressed on its
// return.
void Button::onDeactivate() {
    pressedBy_.clear();
    hovered_ = false;
}

// Ids are kept rather than a flag: with two fingers down, the button stays pressed until both are
// released.
void Button::press(int pointer) {
    if (std::find(pressedBy_.begin(), pressedBy_.end(), pointer) == pressedBy_.end()) pressedBy_.push_back(pointer);
}

void Button::release(int pointer) { std::erase(pressedBy_, pointer); }

namespace {
const Registration reg = registerComponent<Button>("Button", [](auto& t) {
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.field("normalColor", &Button::normalColor);
    t.field("highlightedColor", &Button::highlightedColor);
    t.field("pressedColor", &Button::pressedColor);
    t.field("disabledColor", &Button::disabledColor);
    t.op("Click", &Button::Click);
});
}

} // namespace vorgo
