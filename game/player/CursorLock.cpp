#include "game/player/CursorLock.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/common/tags.h"
#include "game/flow/GameManager.h"
#include "game/items/CollectablesInventory.h"
#include "game/player/DinamicJoystick.h"
#include "game/player/Rotation_Panel.h"
#include "game/player/settings_codec.h"

namespace vorgo {

namespace cursor {

bool onGameView(const World& world, Vec2 pos) {
    const UiSystem* ui = UiSystem::of(world);
    if (!ui || !ui->hitTest(pos)) return true;
    GameObject* h = ui->handlerAt(pos);
    return h && (h->getComponent<Rotation_Panel>() || h->getComponent<DinamicJoystick>());
}

bool gamePaused(const World& world) {
    if (world.time().timeScale == 0) return true;
    GameObject* gm = world.findWithTag(tags::GameManager);
    const GameManager* m = gm ? gm->getComponent<GameManager>() : nullptr;
    if (!m) return false;
    GameObject* menu = m->pauseMenu.get();
    return m->paused || (menu && menu->activeInHierarchy());
}

bool albumOpen(const World& world) {
    GameObject* o = world.findWithTag(tags::Inventory);
    const CollectablesInventory* album = o ? o->getComponent<CollectablesInventory>() : nullptr;
    return album && album->open();
}

} // namespace cursor

void CursorLock::Init(const Transform&, const Transform&) {
    locked_ = false;
    clicked_ = false;
    frame_ = kNever;
}

void CursorLock::SetCursorLock(bool value) {
    lockCursor = value;
    if (!lockCursor) locked_ = false;
}

void CursorLock::UpdateCursorLock(World& world) {
    Input* input = world.services().input;
    if (!lockCursor || !input || !input->cursor().supported()) {
        locked_ = clicked_ = false;
        return;
    }
    uint64_t frame = world.time().frameCount;
    if (frame == frame_) return;
    CursorCapture& capture = input->cursor();
    // A level entered from one that had the mouse captured goes on with it, also after a
    // cutscene that hid the rig on the way.
    if (frame_ == kNever && (capture.captured() || capture.kept())) locked_ = true;
    frame_ = frame;
    clicked_ = false;

    if (input->getKeyDown("Escape") || capture.lostFocus() || cursor::gamePaused(world)) {
        locked_ = false;
        capture.release();
        return;
    }
    for (const PointerEvent& e : input->pointerEvents()) {
        if (e.id != 0 || e.kind != PointerEvent::Kind::Down) continue;
        // Only a click the window already held captured is the player's; a free click
        // went to the interface as well.
        if (locked_ && capture.captured())
            clicked_ = true;
        else if (cursor::onGameView(world, e.position))
            locked_ = true;
    }
    // The open album wants the pointer for its buttons and its turn panel; the capture
    // comes back when it closes.
    if (locked_ && !cursor::albumOpen(world)) capture.hold();
}

Error FieldCodec<CursorLock>::set(CursorLock& m, const Json& j, const BindContext& ctx) {
    return settings::bind(j, ctx, settings::entry("lockCursor", m.lockCursor));
}

} // namespace vorgo
