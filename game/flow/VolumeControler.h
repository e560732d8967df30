// Fades the music of its own object in and out, at 0.1 of volume per second of game time.
// Animations and the antagonist's brain set MusicOff and MusicOn.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class VolumeControler : public Component {
public:
    float Volume = 1; // the volume a fade-in stops at
    bool MusicOff = false;
    bool MusicOn = false;

    void onFrame() override;
};

} // namespace vorgo
