/*
 * Spawns a splash where its object enters water and removes the copy after 3 seconds; without a
 * template nothing happens.
 */
#include "game/world/ForWaterSplash.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"

namespace vorgo {

void ForWaterSplash::onTriggerEnter(Collider& other) {
    const GameObject& water = other.gameObject();
    if (!water.compareTag(tags::Water) || !Splash) return;
    Vec3 at = gameObject().transform().position();
    // The height is that of the water object's own origin, which therefore has to lie at the
    // surface.
    at.y = water.transform().position().y;
    // The splash lies flat on the surface.
    if (GameObject* copy = world().spawn(*Splash, at, Quat::euler(90, 0, 0))) world().remove(copy, 3);
}

namespace {
const Registration reg = registerComponent<ForWaterSplash>("ForWaterSplash", [](auto& t) {
    t.field("Splash", &ForWaterSplash::Splash);
});
} // namespace

} // namespace vorgo
