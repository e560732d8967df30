#include "game/antagonist/HauseHider.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "game/common/tags.h"

namespace vorgo {

namespace {
void setActive(const ObjectRef& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
} // namespace

void HauseHider::onStart() {
    setActive(InnerObjects, false);
}

void HauseHider::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player) || !HideObject) return;
    setActive(HideObject, false);
    setActive(InnerObjects, true);
}

void HauseHider::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player) || !HideObject) return;
    setActive(HideObject, true);
    setActive(InnerObjects, false);
}

namespace {
const Registration reg = registerComponent<HauseHider>("HauseHider", [](auto& t) {
    t.field("HideObject", &HauseHider::HideObject);
    t.field("InnerObjects", &HauseHider::InnerObjects);
});
} // namespace

} // namespace vorgo
