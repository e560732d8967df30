/*
 * Swaps a building's outside for its inside while a collider tagged as the player is in the
 * trigger, and back when it leaves.
 */
#include "game/antagonist/HauseHider.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "game/common/objects.h"
#include "game/common/tags.h"

namespace vorgo {

void HauseHider::onStart() {
    setShown(InnerObjects, false);
}

// Sets the same state again on every stay call, so the inside view is restored if something else
// changes it meanwhile.
void HauseHider::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player) || !HideObject) return;
    setShown(HideObject, false);
    setShown(InnerObjects, true);
}

void HauseHider::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player) || !HideObject) return;
    setShown(HideObject, true);
    setShown(InnerObjects, false);
}

namespace {
const Registration reg = registerComponent<HauseHider>("HauseHider", [](auto& t) {
    t.field("HideObject", &HauseHider::HideObject);
    t.field("InnerObjects", &HauseHider::InnerObjects);
});
} // namespace

} // namespace vorgo
