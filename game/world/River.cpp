/*
 * Registers River and its `RiverPower`; SwimmingObject applies the force.
 */
#include "game/world/River.h"

#include "engine/core/reflect.h"

namespace vorgo {

namespace {
const Registration reg = registerComponent<River>("River", [](auto& t) { t.field("RiverPower", &River::RiverPower); });
} // namespace

} // namespace vorgo
