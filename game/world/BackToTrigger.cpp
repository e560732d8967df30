/*
 * Measures each frame how far the object is from the nearest point of the zone's collider and
 * moves it there when the gap is too large; without a zone or collider it does nothing.
 */
#include "game/world/BackToTrigger.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"

namespace vorgo {

void BackToTrigger::onFrame() {
    const GameObject* zone = triggerZone.get();
    const Collider* collider = zone ? zone->getComponent<Collider>() : nullptr;
    if (!collider) return;
    Transform& t = gameObject().transform();
    const Vec3 p = t.position();
    const Vec3 nearest = collider->ClosestPoint(p);
    // A gap of 0.4 is tolerated; one of 0.6 is closed completely.
    if ((nearest - p).length() > 0.5f) t.setPosition(nearest);
}

namespace {
const Registration reg = registerComponent<BackToTrigger>("BackToTrigger", [](auto& t) {
    t.field("triggerZone", &BackToTrigger::triggerZone);
});
} // namespace

} // namespace vorgo
