/*
 * Only registers the component and its target; LittleDuckBonus reads the target on entering the
 * volume.
 */
#include "game/bonus/SpawnLittleDuck.h"

#include "engine/core/reflect.h"

namespace vorgo {

namespace {
const Registration reg = registerComponent<SpawnLittleDuck>("SpawnLittleDuck", [](auto& t) {
    t.field("TargetForDuck", &SpawnLittleDuck::TargetForDuck);
});
} // namespace

} // namespace vorgo
