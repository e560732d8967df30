/*
 * Ties a sound object's on-time to the length of its clip. Activation (for an object that ends
 * itself) and SoundOn (for a separate one) both start the same timed routine, which finishes in
 * SoundEnd, where SelfSound decides which of the two objects goes off.
 */
#include "game/flow/SoundEnder.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"

namespace vorgo {

void SoundEnder::onActivate() {
    if (!SelfSound) return;
    AudioSource* own = gameObject().getComponent<AudioSource>();
    if (own && own->clipData()) startRoutine(endAfter(own->clipLength()));
}

void SoundEnder::SoundOn() {
    GameObject* sound = Sound.get();
    if (!sound) return;
    // Switching it on runs a SoundRandomiser there, which picks the clip measured below.
    sound->setActive(true);
    AudioSource* as = sound->getComponent<AudioSource>();
    // Without a clip there is no length to wait for, so the object stays on until SoundEnd is
    // called some other way.
    if (!as || !as->clipData()) return;
    startRoutine(endAfter(as->clipLength()));
}

void SoundEnder::SoundEnd() {
    if (SelfSound) gameObject().setActive(false);
    else if (GameObject* sound = Sound.get()) sound->setActive(false);
}

Routine SoundEnder::endAfter(double seconds) {
    co_await wait(seconds);
    SoundEnd();
}

namespace {
const Registration reg = registerComponent<SoundEnder>("SoundEnder", [](auto& t) {
    t.field("Sound", &SoundEnder::Sound);
    t.field("SelfSound", &SoundEnder::SelfSound);
    t.op("SoundOn", &SoundEnder::SoundOn);
    t.op("SoundEnd", &SoundEnder::SoundEnd);
});
} // namespace

} // namespace vorgo
