#include "game/player/FootStepsSpawner.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"

namespace vorgo {

void FootStepsSpawner::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(tags::WoodFloor)) drop(WoodSteps);
    if (other.gameObject().compareTag(tags::GrassFloor)) drop(GrassSteps);
}

void FootStepsSpawner::drop(const TemplateRef& effect) {
    if (!effect) return;
    GameObject* copy = world().spawn(*effect, transform().position(), Quat::identity());
    footStep = copy;
    if (copy) world().remove(copy, 1.0);
}

namespace {
const Registration reg = registerComponent<FootStepsSpawner>("FootStepsSpawner", [](auto& t) {
    t.field("WoodSteps", &FootStepsSpawner::WoodSteps);
    t.field("GrassSteps", &FootStepsSpawner::GrassSteps);
    t.field("footStep", &FootStepsSpawner::footStep);
});
} // namespace

} // namespace vorgo
