#include "game/flow/VolumeControler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void VolumeControler::onFrame() {
    AudioSource* as = gameObject().getComponent<AudioSource>();
    if (!as) return;
    float step = 0.1f * world().time().deltaTime;
    // Both at once cancel out below Volume: the fade-out runs first, the fade-in sees its result.
    if (MusicOff) as->setVolume(as->volume() - step);
    if (MusicOn && as->volume() < Volume) as->setVolume(as->volume() + step);
}

namespace {
const Registration reg = registerComponent<VolumeControler>("VolumeControler", [](auto& t) {
    t.field("Volume", &VolumeControler::Volume);
    t.field("MusicOff", &VolumeControler::MusicOff);
    t.field("MusicOn", &VolumeControler::MusicOn);
});
} // namespace

} // namespace vorgo
