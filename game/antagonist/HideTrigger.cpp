#include "game/antagonist/HideTrigger.h"

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/common/tags.h"

namespace vorgo {

// Only a collider tagged "Player" counts, so a hidden player leaving keeps Drobed set.
void HideTrigger::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(tags::Player)) Drobed = true;
}

void HideTrigger::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag(tags::Player)) Drobed = false;
}

namespace {
const Registration reg =
    registerComponent<HideTrigger>("HideTrigger", [](auto& t) { t.field("Drobed", &HideTrigger::Drobed); });
} // namespace

} // namespace vorgo
