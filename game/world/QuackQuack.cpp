/*
 * Draws one delay between `minDelay` and `maxDelay` at start, waits it out in a routine, then
 * toggles the object's AudioSource.
 */
#include "game/world/QuackQuack.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void QuackQuack::onStart() { startRoutine(quackLater(world().random().range(minDelay, maxDelay))); }

Routine QuackQuack::quackLater(double seconds) {
    co_await wait(seconds);
    // Fetched after the wait, so an object with no source by then is skipped.
    if (AudioSource* s = gameObject().getComponent<AudioSource>()) {
        s->setEnabled(false);
        s->setEnabled(true);
    }
}

namespace {
const Registration reg = registerComponent<QuackQuack>("QuackQuack", [](auto& t) {
    t.field("minDelay", &QuackQuack::minDelay);
    t.field("maxDelay", &QuackQuack::maxDelay);
});
} // namespace

} // namespace vorgo
