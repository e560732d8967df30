/*
 * Registers a component that carries one template reference and an operation with an empty body.
 */
#include "game/items/RockAmmo.h"

#include "engine/core/reflect.h"

namespace vorgo {

namespace {
const Registration reg = registerComponent<RockAmmo>("RockAmmo", [](auto& t) {
    t.field("Ammo", &RockAmmo::Ammo);
    t.op("GrabAmmo", &RockAmmo::GrabAmmo);
});
} // namespace

} // namespace vorgo
