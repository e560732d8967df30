// The sound card, through SDL2 audio. Opened only in windowed runs; tests use the dummy
// driver (SDL_AUDIODRIVER=dummy).
//
// Threads: open, write, space and the destructor run on the main thread; SDL's audio thread
// calls the callback, which only drains the ring. The ring is the only state they share
// (lock-free, one writer, one reader) besides a few atomic counters. When the ring runs dry
// the card gets silence and waits for a little sound to gather before playing again.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/audio/ring_buffer.h"

namespace vorgo {

class AudioDevice final : public AudioOutput {
public:
    struct Options {
        int callbackFrames = 512;   // frames SDL asks for at a time
        double startLatency = 0.04; // seconds gathered before playing (after each underrun)
        double maxLatency = 0.12;   // sound beyond this much ahead is not taken
    };

    // nullptr and `error` set when SDL cannot open a device.
    static std::unique_ptr<AudioDevice> open(std::string& error, Options options);
    static std::unique_ptr<AudioDevice> open(std::string& error) { return open(error, Options{}); }
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    size_t space() const override;
    void write(const float* stereo, size_t frames) override;

    const std::string& driver() const { return driver_; }
    uint64_t framesPlayed() const { return played_.load(std::memory_order_relaxed); }
    uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    size_t framesQueued() const { return ring_.size() / 2; }

private:
    AudioDevice(size_t ringSamples, size_t startFrames, size_t maxFrames);
    static void callback(void* self, uint8_t* stream, int len);
    void fill(float* out, size_t frames); // audio thread

    SampleRing ring_;
    size_t startFrames_, maxFrames_;
    uint32_t device_ = 0;
    std::string driver_;
    bool primed_ = false; // audio thread only
    std::atomic<uint64_t> played_{0}, underruns_{0};
};

} // namespace vorgo
