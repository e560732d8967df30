/*
 * Counts a delay down each frame once started and switches its own object off when the time is
 * used up.
 */
#include "game/items/Hints.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

// A restart discards the elapsed time: with HintTime 5, a second call at 3 s hides the object at 8
// s.
void Hints::StartHint() {
    isOn = true;
    delay = HintTime;
}

void Hints::onFrame() {
    if (!isOn) return;
    delay -= world().time().deltaTime;
    if (delay <= 0) {
        gameObject().setActive(false);
        isOn = false;
        delay = HintTime;
    }
}

namespace {
const Registration reg = registerComponent<Hints>("Hints", [](auto& t) {
    t.field("HintTime", &Hints::HintTime);
    t.field("delay", &Hints::delay);
    t.field("isOn", &Hints::isOn);
    t.op("StartHint", &Hints::StartHint);
});
} // namespace

} // namespace vorgo
