// A view-mounted thing (the cannon, the fists) that takes its view's world pose in the
// late step, after the look has turned the view for the frame.
#pragma once

#include "engine/core/object.h"

namespace vorgo::bonus {

inline void follow(const ObjectRef& view, const ObjectRef& mount) {
    GameObject* v = view.get();
    GameObject* m = mount.get();
    if (!v || !m) return;
    m->transform().setPosition(v->transform().position());
    m->transform().setRotation(v->transform().rotation());
}

} // namespace vorgo::bonus
