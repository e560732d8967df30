// Cursor lock of the player camera: Escape frees the cursor, a click takes it again. The
// platform has no cursor grab yet, so this keeps the state that such a grab would follow;
// the rig leaves lockCursor off, because desktop look is a mouse drag on the look panel.
#pragma once

#include "engine/core/reflect.h"

namespace vorgo {

class Input;
class Transform;

class CursorLock {
public:
    bool lockCursor = false;

    // The rig root and the camera; only the lock is used of this utility.
    void Init(const Transform& character, const Transform& camera);
    void SetCursorLock(bool value);
    void UpdateCursorLock(const Input* input);
    bool cursorIsLocked() const { return locked_; }

private:
    bool locked_ = false;
};

template <>
struct FieldCodec<CursorLock> {
    static const char* kind() { return "cursor-lock settings {lockCursor}"; }
    static Json get(const CursorLock& m) { return {{"lockCursor", m.lockCursor}}; }
    static Error set(CursorLock& m, const Json& j, const BindContext& ctx);
};

} // namespace vorgo
