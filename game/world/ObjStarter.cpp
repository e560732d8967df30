/*
 * Activates the object in `Obj` once, from its own onStart; an empty reference is skipped.
 */
#include "game/world/ObjStarter.h"

#include "engine/core/reflect.h"

namespace vorgo {

void ObjStarter::onStart() {
    if (GameObject* o = Obj.get()) o->setActive(true);
}

namespace {
const Registration reg = registerComponent<ObjStarter>("ObjStarter", [](auto& t) {
    t.field("Obj", &ObjStarter::Obj);
});
} // namespace

} // namespace vorgo
