// Plays one clip picked at random from a list, over whatever the source plays.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace vorgo {

class SoundRandomiser : public Component {
public:
    ComponentRef<AudioSource> _as;
    std::vector<std::string> audioArray; // clip names, at least one

    void onStart() override;
    void onActivate() override;

private:
    // Draws a clip and makes it the source's; false when there is no source.
    bool pick();
};

} // namespace vorgo
