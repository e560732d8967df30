/*
 * Switches its own object off; Off is registered as an operation, so it can be called by name.
 */
#include "game/world/BlackScreenOffer.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace vorgo {

void BlackScreenOffer::Off() { gameObject().setActive(false); }

namespace {
const Registration reg = registerComponent<BlackScreenOffer>("BlackScreenOffer", [](auto& t) {
    t.op("Off", &BlackScreenOffer::Off);
});
} // namespace

} // namespace vorgo
