/*
 * Passes a trigger entry on to an Animator, filtered by the tag the entering object has at that
 * moment.
 */
#include "game/items/ActivatingByGrabedObj.h"

#include "engine/core/reflect.h"
#include "game/common/tags.h"

namespace vorgo {

void ActivatingByGrabedObj::onStart() {
    // Looked up once: an ActivationObject assigned after the start is not picked up by
    // onTriggerEnter.
    if (GameObject* o = ActivationObject.get()) animator_ = o->getComponent<Animator>();
}

void ActivatingByGrabedObj::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Throwing)) return;
    if (Animator* a = animator_.get()) a->SetTrigger("Do");
}

namespace {
const Registration reg = registerComponent<ActivatingByGrabedObj>("ActivatingByGrabedObj", [](auto& t) {
    t.field("ActivationObject", &ActivatingByGrabedObj::ActivationObject);
});
} // namespace

} // namespace vorgo
