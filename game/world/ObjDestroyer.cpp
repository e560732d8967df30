#include "game/world/ObjDestroyer.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

// The world's removal queue, not a routine: switching the object off does not save it.
void ObjDestroyer::onStart() { world().remove(&gameObject(), TimeToDestroy); }

namespace {
const Registration reg = registerComponent<ObjDestroyer>("ObjDestroyer", [](auto& t) {
    t.field("TimeToDestroy", &ObjDestroyer::TimeToDestroy);
});
} // namespace

} // namespace vorgo
