/*
 * Sets the brain up for a plain chase when the object starts: its View object goes off, the player
 * becomes its target and its agent gets speed 1. Without a brain nothing happens; without a player
 * the target is set empty.
 */
#include "game/bonus/BonusVorgo.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/common/tags.h"

namespace vorgo {

void BonusVorgo::onStart() {
    GameObject* player = world().findWithTag(tags::Player);
    AICharacterControl* brain = gameObject().getComponent<AICharacterControl>();
    if (!brain) return;
    if (GameObject* view = brain->View.get()) view->setActive(false);
    brain->target = player;
    if (NavMeshAgent* agent = brain->agent.get()) agent->speed = 1;
}

namespace {
const Registration reg = registerComponent<BonusVorgo>("BonusVorgo", [](auto&) {});
} // namespace

} // namespace vorgo
