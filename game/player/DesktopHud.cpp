/*
 * Fits the on-screen parts to the control scheme and the state of the mouse capture. Touch parts
 * are hidden once at start, while the crosshair and the click hint are checked every frame. The
 * two are never wanted together, since one needs the capture and the other needs it absent.
 */
#include "game/player/DesktopHud.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/common/tags.h"
#include "game/player/CursorLock.h"

namespace vorgo {

bool DesktopHud::desktop() const {
    const Services& s = world().services();
    // The input test has to come before cursor(), which is reached through that pointer.
    return s.settings.controls == ControlScheme::Desktop && s.input && s.input->cursor().supported();
}

void DesktopHud::onStart() {
    if (!desktop()) return;
    for (const ObjectRef& o : TouchOnly)
        if (GameObject* g = o.get()) g->setActive(false);
}

void DesktopHud::onFrame() {
    const bool desk = desktop();
    // A true desk already proves that input exists, so it is used here without another test.
    const bool captured = desk && world().services().input->cursor().captured();
    // setActive is called only when the state differs, not on every frame.
    if (GameObject* dot = Crosshair.get(); dot && dot->activeSelf() != captured) dot->setActive(captured);
    if (GameObject* hint = ClickHint.get()) {
        // Only while the player could look: not paused, the rig in play (not caught, not in a cutscene).
        const GameObject* rig = world().findWithTag(tags::Player);
        const bool on = desk && !captured && !cursor::gamePaused(world()) && rig && rig->activeInHierarchy();
        if (hint->activeSelf() != on) hint->setActive(on);
    }
}

namespace {
const Registration reg = registerComponent<DesktopHud>("DesktopHud", [](auto& t) {
    t.field("Crosshair", &DesktopHud::Crosshair);
    t.field("ClickHint", &DesktopHud::ClickHint);
    t.field("TouchOnly", &DesktopHud::TouchOnly);
});
} // namespace

} // namespace vorgo
