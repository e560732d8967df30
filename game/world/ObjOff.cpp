#include "game/world/ObjOff.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

// A routine of this component: switching its own object off drops the wait.
void ObjOff::onStart() { startRoutine(offLater(world().random().range(TimerMin, TimerMax))); }

void ObjOff::objOff() {
    if (GameObject* o = Obj.get()) o->setActive(false);
}

Routine ObjOff::offLater(double seconds) {
    co_await wait(seconds);
    objOff();
}

namespace {
const Registration reg = registerComponent<ObjOff>("ObjOff", [](auto& t) {
    t.field("Obj", &ObjOff::Obj);
    t.field("TimerMin", &ObjOff::TimerMin);
    t.field("TimerMax", &ObjOff::TimerMax);
    t.op("objOff", &ObjOff::objOff);
});
} // namespace

} // namespace vorgo
