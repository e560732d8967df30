/*
 * Makes a clip whose samples divide evenly into mono or stereo frames.
 */
#include "engine/audio/audio_clip.h"

#include <cassert>

namespace vorgo {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
    assert(channels == 1 || channels == 2);
    // Drops a partial last frame: 7 stereo samples become 6.
    samples_.resize(samples_.size() - samples_.size() % channels_);
}

} // namespace vorgo
