// The sound between the mixer and the card: a ring that the main thread keeps filled to a
// target level, and that the card's callback drains. Filling to a level rather than by the
// frame's time means a slow or uneven frame is covered by what is already queued; the
// level grows by itself after a frame so late that the card ran dry, and slowly returns
// once play is smooth again.
//
// When the ring cannot serve a whole callback the card gets what there is, faded out over
// the last few milliseconds the callback always keeps in hand, then silence; once enough
// has gathered again it fades back in. So a gap that cannot be avoided never clicks.
//
// Threads: wanted() and write() belong to one thread (the main one), fill() to another
// (SDL's audio thread); the ring and a few atomic counters are all they share.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/audio/ring_buffer.h"

namespace vorgo {

class DeviceFeed {
public:
    struct Levels {
        size_t target = 2205;    // frames kept queued at first
        size_t maxTarget = 5292; // the most the target grows to
        size_t step = 882;       // how much it grows after the card ran dry
        size_t resume = 1764;    // frames gathered before playing again after running dry
        size_t fade = 256;       // frames of fade at a gap; the callback keeps them in hand
    };
    explicit DeviceFeed(Levels levels);

    // Main thread. Frames that bring the ring up to its target (0 when it is there).
    size_t wanted();
    void write(const float* stereo, size_t frames); // whole frames only; what does not fit is dropped

    // Audio thread: fills `out` with `frames` stereo frames.
    void fill(float* out, size_t frames);

    size_t queued() const { return ring_.size() / 2; }
    size_t target() const { return target_; }
    uint64_t framesPlayed() const { return played_.load(std::memory_order_relaxed); }
    uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    Levels levels_;
    SampleRing ring_;
    // Main thread.
    size_t target_;
    uint64_t underrunsSeen_ = 0;
    uint64_t smoothSince_ = 0; // frames played when the target last changed
    // Audio thread.
    bool primed_ = false;
    bool fadeIn_ = false;
    std::atomic<uint64_t> played_{0}, underruns_{0};
};

} // namespace vorgo
