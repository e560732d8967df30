/*
 * Stores its own object in the player's FirstPersonController on entry. The volumes have no order
 * among them: walking back into an earlier one makes it current again.
 */
#include "game/player/Checkpoints.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "game/common/tags.h"
#include "game/player/FirstPersonController.h"

namespace vorgo {

void Checkpoints::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    if (auto* controller = other.gameObject().getComponent<FirstPersonController>())
        controller->Checkpoint = &gameObject();
}

namespace {
const Registration reg = registerComponent<Checkpoints>("Checkpoints", [](auto&) {});
} // namespace

} // namespace vorgo
