/*
 * Queues its own object for removal at start; `Timer` is read there, so it must be set before
 * then.
 */
#include "game/world/ObjectOffer.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void ObjectOffer::onStart() { world().remove(&gameObject(), Timer); }

namespace {
const Registration reg = registerComponent<ObjectOffer>("ObjectOffer", [](auto& t) {
    t.field("Timer", &ObjectOffer::Timer);
});
} // namespace

} // namespace vorgo
