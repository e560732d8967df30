// A sound source: one clip with its play position, plus one-shots layered over it.
// Created and owned by the Mixer; main thread only. Times are in seconds of the clip.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace vorgo {

class SoundSource {
public:
    // Changing the clip stops it (one-shots go on) and puts the position back to 0.
    void setClip(const AudioClip* clip);
    const AudioClip* clip() const { return clip_; }

    // Starts the clip at the current position; a clip that is already playing starts over.
    // The position is 0 after stop() and after the clip has ended, kept by pause().
    void play();
    void stop();  // the clip and every one-shot; position 0
    void pause(); // holds the clip and the one-shots; play() goes on from there
    // Plays `clip` once over whatever this source plays, at volume() * volumeScale.
    void playOneShot(const AudioClip* clip, float volumeScale = 1);

    // The clip or a one-shot is sounding (or held while all sound is paused); a source
    // paused on its own is not playing.
    bool isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }
    bool isClipPlaying() const { return !paused_ && playing_; }
    bool paused() const { return paused_; }
    size_t oneShotCount() const { return oneShots_.size(); }

    double time() const { return position_ / kMixRate; }
    void setTime(double seconds); // clamped into the clip
    double clipLength() const { return clip_ ? clip_->length() : 0.0; }

    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = clamp(v, 0, 1); }
    float pitch() const { return pitch_; }
    void setPitch(float p) { pitch_ = clamp(p, 0.05f, 4.0f); } // playback speed
    bool loop() const { return loop_; }
    void setLoop(bool l) { loop_ = l; }
    bool mute() const { return mute_; }
    void setMute(bool m) { mute_ = m; } // keeps playing, silently

    // A disabled source is stopped and ignores play() and playOneShot(). Enabling a source
    // with playOnEnable starts its clip from the beginning (a sound object switched on).
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool p) { playOnEnable_ = p; }
    // Keeps playing while the mixer pauses all sound (menu clicks).
    bool ignoresPause() const { return ignoresPause_; }
    void setIgnoresPause(bool i) { ignoresPause_ = i; }

    // Placement: spatial 0 is heard the same everywhere, 1 fades linearly from full volume
    // at minDistance to silence at maxDistance from the listener and leans left or right.
    float spatial() const { return spatial_; }
    void setSpatial(float s) { spatial_ = clamp(s, 0, 1); }
    Vec3 position() const { return position3_; }
    void setPosition(Vec3 p) { position3_ = p; }
    void setDistances(float minDistance, float maxDistance);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }

    static constexpr size_t kMaxOneShots = 32; // the oldest goes when more are started

private:
    friend class Mixer;
    struct OneShot {
        const AudioClip* clip;
        double position;
        float scale;
    };
    // Moves every voice on by `frames` output frames; adds into `out` (stereo) when given,
    // with gains ramping from the last block's to (gl, gr).
    void run(float* out, size_t frames, float gl, float gr);
    void reset();

    const AudioClip* clip_ = nullptr;
    double position_ = 0; // frames into the clip
    bool playing_ = false;
    std::vector<OneShot> oneShots_;
    float volume_ = 1, pitch_ = 1, spatial_ = 0, minDistance_ = 1, maxDistance_ = 30;
    bool loop_ = false, mute_ = false, enabled_ = true, playOnEnable_ = false, ignoresPause_ = false;
    bool paused_ = false;
    Vec3 position3_;
    float lastL_ = -1, lastR_ = -1; // gains of the last block; < 0: none yet
};

} // namespace vorgo
