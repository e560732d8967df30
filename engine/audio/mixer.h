// The mixer: owns the sound sources, moves their play positions on with the time the owner
// gives it, and mixes them into an output when one is attached.
//
// Threads: everything here runs on the main thread. The only cross-thread hand-over is
// inside an AudioOutput (the device's ring buffer); a headless run attaches none and then
// nothing is mixed at all, while positions and the ends of clips still follow update(dt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/sound_source.h"

namespace vorgo {

// Where mixed sound goes: stereo interleaved float frames at kMixRate.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual size_t space() const = 0; // frames it takes now
    // An output that keeps its own level (the sound card) says how many frames it wants
    // now: the mixer then mixes that much, whatever the frame's time, and the play
    // positions follow what was mixed. Nothing: it takes sound by the time given.
    virtual std::optional<size_t> wanted() { return std::nullopt; }
    virtual void write(const float* stereo, size_t frames) = 0;
};

// Names a source; reads as gone once the source is destroyed (the generation moves on).
struct SourceHandle {
    uint32_t index = 0, generation = 0;
    bool operator==(const SourceHandle&) const = default;
};

class Mixer {
public:
    SourceHandle createSource();
    void destroySource(SourceHandle h);
    // nullptr for a stale or empty handle. The pointer stays good until destroySource().
    SoundSource* source(SourceHandle h);
    const SoundSource* source(SourceHandle h) const;
    size_t sourceCount() const { return live_; }

    // Advances every playing source by dt seconds (pass the frame's time; at a game time
    // scale of 0 sound normally goes on, so the app passes unscaled time) and feeds the
    // output with the same span of mixed sound; an output that keeps its own level gets
    // (and the sources advance by) what it asks for instead.
    void update(double dt);
    // Mixes `frames` stereo frames into `out` (overwritten) and advances by as much.
    void render(float* out, size_t frames);

    void setOutput(AudioOutput* output) { output_ = output; } // not owned; nullptr: headless
    AudioOutput* output() const { return output_; }

    // Holds every source (except those that ignore the pause) where it is.
    void pauseAll(bool paused) { paused_ = paused; }
    bool pausedAll() const { return paused_; }
    float masterVolume() const { return master_; }
    void setMasterVolume(float v) { master_ = clamp(v, 0, 1); }

    // The ears: spatial sources are heard from here; `right` points to the right ear.
    void setListener(Vec3 position, Vec3 right) { listener_ = position, listenerRight_ = right.normalized(); }
    Vec3 listenerPosition() const { return listener_; }

private:
    struct Slot {
        std::unique_ptr<SoundSource> source;
        uint32_t generation = 1;
        bool used = false;
    };
    void gainsFor(const SoundSource& s, float& gl, float& gr) const;
    void step(float* out, size_t frames); // out may be null: advance only
    void mixInto(size_t frames);          // mixes and writes to the output

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    AudioOutput* output_ = nullptr;
    double pendingFrames_ = 0;
    bool paused_ = false;
    float master_ = 1;
    Vec3 listener_, listenerRight_ = Vec3::right();
    std::vector<float> scratch_;
};

} // namespace vorgo
