// The sound card, through SDL2 audio. Opened only in windowed runs; tests use the dummy
// driver (SDL_AUDIODRIVER=dummy).
//
// The mixer keeps the device's ring filled to a target level (see DeviceFeed), so slow or
// uneven frames are covered by what is queued; a frame so late that the ring runs dry
// fades out and back in instead of clicking, and raises the level kept from then on.
//
// Threads: open, wanted, write, space and the destructor run on the main thread; SDL's
// audio thread calls the callback, which only drains the ring. The ring is the only state
// they share (lock-free, one writer, one reader) besides a few atomic counters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/device_feed.h"
#include "engine/audio/mixer.h"

namespace vorgo {

class AudioDevice final : public AudioOutput {
public:
    struct Options {
        int callbackFrames = 512;    // frames SDL asks for at a time
        double startLatency = 0.04;  // seconds gathered before playing (after each underrun)
        double targetLatency = 0.05; // seconds kept queued at first
        double maxLatency = 0.12;    // the most the queue grows to; sound beyond it is not taken
    };

    // nullptr and `error` set when SDL cannot open a device.
    static std::unique_ptr<AudioDevice> open(std::string& error, Options options);
    static std::unique_ptr<AudioDevice> open(std::string& error) { return open(error, Options{}); }
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    size_t space() const override;
    std::optional<size_t> wanted() override { return feed_.wanted(); }
    void write(const float* stereo, size_t frames) override;

    const std::string& driver() const { return driver_; }
    uint64_t framesPlayed() const { return feed_.framesPlayed(); }
    uint64_t underruns() const { return feed_.underruns(); }
    size_t framesQueued() const { return feed_.queued(); }
    size_t targetFrames() const { return feed_.target(); }

private:
    AudioDevice(DeviceFeed::Levels levels, size_t maxFrames);
    static void callback(void* self, uint8_t* stream, int len);

    DeviceFeed feed_;
    size_t maxFrames_;
    uint32_t device_ = 0;
    std::string driver_;
};

} // namespace vorgo
