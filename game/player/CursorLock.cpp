#include "game/player/CursorLock.h"

#include "engine/input/input.h"
#include "game/player/settings_codec.h"

namespace vorgo {

void CursorLock::Init(const Transform&, const Transform&) { locked_ = lockCursor; }

void CursorLock::SetCursorLock(bool value) {
    lockCursor = value;
    if (!lockCursor) locked_ = false;
}

void CursorLock::UpdateCursorLock(const Input* input) {
    if (!lockCursor || !input) return;
    if (input->getKeyUp("Escape")) locked_ = false;
    for (const PointerEvent& e : input->pointerEvents())
        if (e.id == 0 && e.kind == PointerEvent::Kind::Down) locked_ = true;
}

Error FieldCodec<CursorLock>::set(CursorLock& m, const Json& j, const BindContext& ctx) {
    return settings::bind(j, ctx, settings::entry("lockCursor", m.lockCursor));
}

} // namespace vorgo
