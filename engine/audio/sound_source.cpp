/*
 * Keeps the play state of one clip and of the one-shots layered over it, and mixes them into a
 * stereo block. The control methods change only flags and positions; run() reads these later, adds
 * the voices and moves them on by pitch_ clip frames per output frame. A finished clip goes back
 * to position 0 there, and a finished one-shot leaves the list. play() and playOneShot() turn
 * empty clips away, so the mixing can read a sample without checking.
 */
#include "engine/audio/sound_source.h"

#include <algorithm>
#include <cmath>

namespace vorgo {

// A pause outlives this call: paused_ stays set, so held one-shots wait for play() or stop().
void SoundSource::setClip(const AudioClip* clip) {
    clip_ = clip;
    playing_ = false;
    position_ = 0;
}

void SoundSource::play() {
    if (!enabled_ || !clip_ || clip_->frames() == 0) return;
    if (paused_) {
        paused_ = false;
        playing_ = true; // go on from the held position
        return;
    }
    if (playing_) position_ = 0;
    playing_ = true;
}

void SoundSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    oneShots_.clear();
}

void SoundSource::pause() {
    if (isPlaying()) paused_ = true;
}

void SoundSource::playOneShot(const AudioClip* clip, float volumeScale) {
    if (!enabled_ || !clip || clip->frames() == 0) return;
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({clip, 0.0, std::max(0.0f, volumeScale)});
}

void SoundSource::setTime(double seconds) {
    if (!clip_ || clip_->frames() == 0) {
        position_ = 0;
        return;
    }
    // The last frame is the limit because run() reads at this position: a time past the end of a
    // 100-frame clip gives 99.
    position_ = std::clamp(seconds * kMixRate, 0.0, double(clip_->frames() - 1));
}

void SoundSource::setEnabled(bool e) {
    if (e == enabled_) return;
    if (!e) {
        stop();
        enabled_ = false;
        return;
    }
    enabled_ = true;
    if (playOnEnable_ && clip_) {
        position_ = 0;
        play();
    }
}

void SoundSource::setDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(0.0f, minDistance);
    // Keeps the range wider than zero: (5, 2) becomes 5 and 5.01.
    maxDistance_ = std::max(minDistance_ + 0.01f, maxDistance);
}

void SoundSource::reset() { *this = SoundSource{}; }

namespace {

// Moves one voice on; returns false when a clip that does not loop has ended.
bool advance(double& pos, double frames, double step, size_t clipFrames, bool loop) {
    pos += frames * step;
    if (pos < double(clipFrames)) return true;
    if (!loop) return false;
    // One step may span several loops: at 90 of 100 frames, 264 more give 354, which wraps to 54.
    pos = std::fmod(pos, double(clipFrames));
    return true;
}

// Adds one voice into `out`; returns false when a clip that does not loop has ended.
bool mixVoice(float* out, size_t frames, const AudioClip& clip, double& pos, double step, bool loop,
              float l0, float r0, float dl, float dr) {
    const size_t n = clip.frames();
    const float* s = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    for (size_t i = 0; i < frames; ++i) {
        size_t i0 = size_t(pos);
        float t = float(pos - double(i0));
        // When looping, the last frame blends into the first, so the seam is interpolated too;
        // otherwise the last frame is held.
        size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
        float gl = l0 + dl * float(i), gr = r0 + dr * float(i);
        if (stereo) {
            float a = s[i0 * 2] + (s[i1 * 2] - s[i0 * 2]) * t;
            float b = s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * t;
            out[i * 2] += a * gl;
            out[i * 2 + 1] += b * gr;
        } else {
            float a = s[i0] + (s[i1] - s[i0]) * t;
            out[i * 2] += a * gl;
            out[i * 2 + 1] += a * gr;
        }
        pos += step;
        if (pos >= double(n)) {
            if (!loop) return false;
            pos -= double(n) * std::floor(pos / double(n));
        }
    }
    return true;
}

} // namespace

void SoundSource::run(float* out, size_t frames, float gl, float gr) {
    if (paused_ || frames == 0) return;
    const double step = pitch_;
    // The last gains count as well, so a fade down to zero is still mixed before the voices are
    // merely moved on.
    bool silent = gl == 0 && gr == 0 && lastL_ == 0 && lastR_ == 0;
    if (!out || silent) {
        if (playing_ && clip_ && !advance(position_, double(frames), step, clip_->frames(), loop_)) {
            playing_ = false;
            position_ = 0;
        }
        std::erase_if(oneShots_, [&](OneShot& o) { return !advance(o.position, double(frames), step, o.clip->frames(), false); });
        // After a block without output the next one starts at its own gains; after a silent one it
        // fades in from zero.
        lastL_ = out ? 0.0f : -1.0f;
        lastR_ = out ? 0.0f : -1.0f;
        return;
    }
    // The ramp reaches its target as the next block starts: 0 to 1 over 4 frames gives 0, 0.25,
    // 0.5, 0.75.
    float l0 = lastL_ < 0 ? gl : lastL_, r0 = lastR_ < 0 ? gr : lastR_;
    float dl = (gl - l0) / float(frames), dr = (gr - r0) / float(frames);
    if (playing_ && clip_ && !mixVoice(out, frames, *clip_, position_, step, loop_, l0, r0, dl, dr)) {
        playing_ = false;
        position_ = 0;
    }
    std::erase_if(oneShots_, [&](OneShot& o) {
        return !mixVoice(out, frames, *o.clip, o.position, step, false, l0 * o.scale, r0 * o.scale, dl * o.scale,
                         dr * o.scale);
    });
    lastL_ = gl;
    lastR_ = gr;
}

} // namespace vorgo
