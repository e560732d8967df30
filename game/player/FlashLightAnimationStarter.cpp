/*
 * The trigger handler starts a routine that waits and then sets the animator's trigger; entries
 * during the wait each start their own.
 */
#include "game/player/FlashLightAnimationStarter.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"

namespace vorgo {

// Replaces whatever reference the field was loaded with.
void FlashLightAnimationStarter::onStart() { animator = gameObject().getComponent<Animator>(); }

void FlashLightAnimationStarter::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != "FlashLightTrigger") return;
    startRoutine(doLater());
}

Routine FlashLightAnimationStarter::doLater() {
    co_await wait(static_cast<double>(Delay));
    // Looked up again after the wait, since the animator may have gone meanwhile.
    if (Animator* a = animator.get()) a->SetTrigger("Do");
}

namespace {
const Registration reg = registerComponent<FlashLightAnimationStarter>("FlashLightAnimationStarter", [](auto& t) {
    t.field("Delay", &FlashLightAnimationStarter::Delay);
    t.field("animator", &FlashLightAnimationStarter::animator);
});
} // namespace

} // namespace vorgo
