/*
 * Draws a clip, makes it the source's current one and plays it as a one-shot, on start and on
 * activation alike.
 */
#include "game/flow/SoundRandomiser.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

bool SoundRandomiser::pick() {
    // An empty list has no index to draw, so this check must come before the draw.
    if (audioArray.empty()) return false;
    const std::string& clip = audioArray[world().random().range(0, int(audioArray.size()))];
    AudioSource* as = _as.get();
    if (!as) return false;
    as->setClip(clip);
    return true;
}

// The first activation runs both steps, so two picks start together.
void SoundRandomiser::onStart() {
    if (pick()) _as->playOneShot(_as->clip());
}

void SoundRandomiser::onActivate() {
    // A true result means the source was found, so _as needs no second check here.
    if (pick()) _as->playOneShot(_as->clip());
}

namespace {
const Registration reg = registerComponent<SoundRandomiser>("SoundRandomiser", [](auto& t) {
    t.field("_as", &SoundRandomiser::_as);
    t.field("audioArray", &SoundRandomiser::audioArray);
});
} // namespace

} // namespace vorgo
