/*
 * Compares the album panel's visible state with the canvases each frame and switches off those
 * sorted below the album's own. covered_ remembers exactly the ones switched off here, so that
 * closing gives back no others.
 */
#include "game/items/AlbumCover.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace vorgo {

void AlbumCover::onFrame() {
    GameObject* panel = Panel.get();
    Canvas* own = OwnCanvas.get();
    const bool open = panel && own && panel->activeInHierarchy();
    if (!open) {
        uncover();
        return;
    }
    // Every frame: a canvas that a level shows while the album is open is covered too.
    for (Canvas* c : world().findComponents<Canvas>(false)) {
        // A canvas already disabled is left out of covered_, otherwise closing the album would
        // switch it on.
        if (c == own || c->sortingOrder >= own->sortingOrder || !c->enabled()) continue;
        c->setEnabled(false);
        covered_.emplace_back(c);
    }
}

void AlbumCover::onDeactivate() { uncover(); }

void AlbumCover::uncover() {
    for (ComponentRef<Canvas>& c : covered_)
        if (Canvas* canvas = c.get()) canvas->setEnabled(true);
    // Emptied so that the call made on each closed frame finds nothing to do and leaves the
    // canvases alone.
    covered_.clear();
}

namespace {
const Registration reg = registerComponent<AlbumCover>("AlbumCover", [](auto& t) {
    t.field("Panel", &AlbumCover::Panel);
    t.field("OwnCanvas", &AlbumCover::OwnCanvas);
});
} // namespace

} // namespace vorgo
