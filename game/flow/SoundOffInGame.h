// A one-shot sound object: each time it is switched on it plays its sound from the start
// and switches itself off when the clip has played.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace vorgo {

class SoundOffInGame : public Component {
public:
    ComponentRef<AudioSource> audioSource; // empty: the one on this object

    void onActivate() override;

private:
    Routine offAfter(double seconds);
};

} // namespace vorgo
