#include "game/player/DesktopHud.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace vorgo {

bool DesktopHud::desktop() const {
    const Services& s = world().services();
    return s.settings.controls == ControlScheme::Desktop && s.input && s.input->cursor().supported();
}

void DesktopHud::onStart() {
    if (!desktop()) return;
    for (const ObjectRef& o : TouchOnly)
        if (GameObject* g = o.get()) g->setActive(false);
}

void DesktopHud::onFrame() {
    GameObject* dot = Crosshair.get();
    if (!dot) return;
    bool on = desktop() && world().services().input->cursor().captured();
    if (dot->activeSelf() != on) dot->setActive(on);
}

namespace {
const Registration reg = registerComponent<DesktopHud>("DesktopHud", [](auto& t) {
    t.field("Crosshair", &DesktopHud::Crosshair);
    t.field("TouchOnly", &DesktopHud::TouchOnly);
});
} // namespace

} // namespace vorgo
