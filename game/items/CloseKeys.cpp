/*
 * Polls the keys late in the frame and passes a press on as a click of the Button on the same
 * object, so the key does whatever the button does.
 */
#include "game/items/CloseKeys.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace vorgo {

void CloseKeys::onActivate() { shownAt_ = world().time().frameCount; }

void CloseKeys::onLateFrame() {
    const Input* in = world().services().input;
    if (!in || world().time().frameCount == shownAt_) return;
    for (const std::string& k : Keys)
        if (in->getKeyDown(k)) {
            if (Button* b = gameObject().getComponent<Button>()) b->click();
            // Two of the keys pressed in one frame still give a single click.
            return;
        }
}

namespace {
const Registration reg = registerComponent<CloseKeys>("CloseKeys", [](auto& t) {
    t.field("Keys", &CloseKeys::Keys);
});
} // namespace

} // namespace vorgo
