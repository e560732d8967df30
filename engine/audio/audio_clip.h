// A sound clip: float samples at the mixer's rate, mono or stereo, interleaved.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vorgo {

// Every clip is held at this rate; the mixer and the device run at it too.
constexpr int kMixRate = 44100;

class AudioClip {
public:
    AudioClip() = default;
    // `samples` is interleaved; its size must be a multiple of `channels` (1 or 2).
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    size_t frames() const { return channels_ ? samples_.size() / channels_ : 0; }
    double length() const { return double(frames()) / kMixRate; } // seconds
    const std::vector<float>& samples() const { return samples_; }

    // Sample of one channel at one frame; a mono clip answers the same for both channels.
    float at(size_t frame, int channel) const {
        return samples_[frame * channels_ + (channels_ == 2 ? channel : 0)];
    }

private:
    std::string name_;
    int channels_ = 1;
    std::vector<float> samples_;
};

} // namespace vorgo
