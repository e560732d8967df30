/*
 * Turns hits by fast thrown objects into a delayed animation trigger, a step through a list of
 * objects, or both. SwapIndex carries the position in the list from hit to hit, and swapObjects
 * doubles as the switch that ends the sequence.
 */
#include "game/items/ActivationByBullet.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"

namespace vorgo {

namespace {

// An index outside the list is ignored, so the caller can step past either end without a check of
// its own.
void setActive(const std::vector<ObjectRef>& list, int i, bool on) {
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    if (GameObject* o = list[static_cast<size_t>(i)].get()) o->setActive(on);
}

} // namespace

void ActivationByBullet::onStart() {
    if (GameObject* o = ActivationObject.get()) animator_ = o->getComponent<Animator>();
}

Routine ActivationByBullet::fireLater() {
    co_await wait(static_cast<double>(AnimationDelayTime));
    if (Animator* a = animator_.get()) a->SetTrigger("Do");
}

void ActivationByBullet::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::ThrowBullet)) return;
    // This does not depend on the sequence: with both options on, the hit that ends the sequence
    // starts two delayed triggers.
    if (byAnimator) startRoutine(fireLater());
    if (!swapObjects) return;
    // With SwapIndexAnimationOn at 2 and SwapIndex from 0, two hits move the index to 1 and 2; the
    // third fires, moves it to 3 and is the last to step.
    if (SwapIndex >= SwapIndexAnimationOn) {
        startRoutine(fireLater());
        swapObjects = false; // this hit still advances once more
    }
    setActive(SwapedObjects, SwapIndex, false);
    setActive(SwapedObjects, SwapIndex + 1, true);
    ++SwapIndex;
}

void ActivationByBullet::PlayerOff() {
    if (GameObject* p = world().findWithTag(tags::Player)) p->setActive(false);
}

namespace {
const Registration reg = registerComponent<ActivationByBullet>("ActivationByBullet", [](auto& t) {
    t.field("ActivationObject", &ActivationByBullet::ActivationObject);
    t.field("byAnimator", &ActivationByBullet::byAnimator);
    t.field("swapObjects", &ActivationByBullet::swapObjects);
    t.field("SwapedObjects", &ActivationByBullet::SwapedObjects);
    t.field("SwapIndexAnimationOn", &ActivationByBullet::SwapIndexAnimationOn);
    t.field("SwapIndex", &ActivationByBullet::SwapIndex);
    t.field("AnimationDelayTime", &ActivationByBullet::AnimationDelayTime);
    t.op("PlayerOff", &ActivationByBullet::PlayerOff);
});
} // namespace

} // namespace vorgo
