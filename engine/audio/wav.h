// WAV files: read into clips at the mixer's rate, and write clips out (for checking by ear).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace vorgo {

struct WavResult {
    std::unique_ptr<AudioClip> clip; // empty on failure
    std::string error;               // why it failed, naming the source
};

// Reads RIFF WAVE with 8, 16, 24 or 32-bit integer PCM or 32-bit float samples, one or two
// channels, any rate (resampled to kMixRate).
WavResult decodeWav(const std::vector<uint8_t>& bytes, const std::string& clipName,
                    const std::string& sourceName);
WavResult loadWav(const std::string& path, const std::string& clipName);

// 16-bit PCM at kMixRate; samples outside -1..1 are clamped.
std::vector<uint8_t> encodeWav(const AudioClip& clip);
bool saveWav(const std::string& path, const AudioClip& clip);

} // namespace vorgo
