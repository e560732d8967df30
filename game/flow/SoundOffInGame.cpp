/*
 * Restarts the source on activation and uses the length of its clip as the delay before the object
 * goes off; a source without a clip starts no delay, so the object stays on.
 */
#include "game/flow/SoundOffInGame.h"

#include "engine/core/reflect.h"

namespace vorgo {

void SoundOffInGame::onActivate() {
    if (!audioSource) audioSource = gameObject().getComponent<AudioSource>();
    AudioSource* as = audioSource.get();
    if (!as) return;
    as->setTime(0);
    as->play();
    if (as->clipData()) startRoutine(offAfter(as->clipLength()));
}

Routine SoundOffInGame::offAfter(double seconds) {
    co_await wait(seconds);
    if (audioSource) gameObject().setActive(false);
}

namespace {
const Registration reg = registerComponent<SoundOffInGame>("SoundOffInGame", [](auto& t) {
    t.field("audioSource", &SoundOffInGame::audioSource);
});
} // namespace

} // namespace vorgo
