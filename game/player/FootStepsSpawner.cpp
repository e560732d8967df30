#include "game/player/FootStepsSpawner.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "game/common/tags.h"

namespace vorgo {

// The foot rides inside its walker's own colliders, which are never a floor: leaving
// those pairs to the physics would test them every step for nothing.
void FootStepsSpawner::onStart() {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    GameObject* walker = gameObject().parent();
    if (!physics || !walker) return;
    for (Collider* foot : gameObject().getComponents<Collider>())
        for (Collider* body : walker->getComponents<Collider>())
            physics->ignoreCollision(*foot, *body);
}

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
