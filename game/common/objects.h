// Helpers on scene-object references that many components share.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

// Shows or hides the referenced object; a reference to nothing is skipped, as scenes
// leave optional objects unset.
inline void setShown(const ObjectRef& ref, bool on) {
    if (GameObject* o = ref.get()) o->setActive(on);
}

} // namespace vorgo
