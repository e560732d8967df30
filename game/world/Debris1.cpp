/*
 * Schedules its object's removal after a random delay when it starts, and does nothing else.
 */
#include "game/world/Debris1.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void Debris1::onStart() {
    World& w = world();
    w.remove(&gameObject(), w.random().range(4.0f, 6.0f));
}

namespace {
const Registration reg = registerComponent<Debris1>("Debris1", [](auto&) {});
} // namespace

} // namespace vorgo
