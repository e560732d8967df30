#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace vorgo {

namespace {
constexpr size_t kBlock = 512; // gains ramp over one block, so volume changes never click
}

SourceHandle Mixer::createSource() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
        slots_.back().source = std::make_unique<SoundSource>();
    }
    Slot& s = slots_[index];
    s.used = true;
    s.source->reset();
    ++live_;
    return {index, s.generation};
}

void Mixer::destroySource(SourceHandle h) {
    if (!source(h)) return;
    Slot& s = slots_[h.index];
    s.used = false;
    s.source->reset();
    ++s.generation;
    free_.push_back(h.index);
    --live_;
}

SoundSource* Mixer::source(SourceHandle h) {
    if (h.index >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index];
    return s.used && s.generation == h.generation ? s.source.get() : nullptr;
}

const SoundSource* Mixer::source(SourceHandle h) const { return const_cast<Mixer*>(this)->source(h); }

void Mixer::gainsFor(const SoundSource& s, float& gl, float& gr) const {
    float g = s.mute_ ? 0.0f : master_ * s.volume_;
    gl = gr = g;
    if (s.spatial_ <= 0) return;
    Vec3 to = s.position3_ - listener_;
    float d = to.length();
    float att = d <= s.minDistance_   ? 1.0f
                : d >= s.maxDistance_ ? 0.0f
                                      : 1.0f - (d - s.minDistance_) / (s.maxDistance_ - s.minDistance_);
    // Lean towards the side the sound comes from, never fully out of one ear.
    float side = d > 1e-4f ? clamp(dot(to / d, listenerRight_), -1, 1) : 0.0f;
    float l3 = att * (1 - 0.6f * std::max(0.0f, side)), r3 = att * (1 - 0.6f * std::max(0.0f, -side));
    gl = g * lerp(1.0f, l3, s.spatial_);
    gr = g * lerp(1.0f, r3, s.spatial_);
}

void Mixer::step(float* out, size_t frames) {
    if (out) std::fill(out, out + frames * 2, 0.0f);
    for (Slot& slot : slots_) {
        if (!slot.used) continue;
        SoundSource& s = *slot.source;
        if (paused_ && !s.ignoresPause_) continue;
        float gl = 0, gr = 0;
        if (out) gainsFor(s, gl, gr);
        s.run(out, frames, gl, gr);
    }
    if (out)
        for (size_t i = 0; i < frames * 2; ++i) out[i] = clamp(out[i], -1, 1);
}

void Mixer::render(float* out, size_t frames) {
    for (size_t done = 0; done < frames; done += kBlock) step(out + done * 2, std::min(kBlock, frames - done));
}

void Mixer::update(double dt) {
    if (output_) {
        if (std::optional<size_t> want = output_->wanted()) {
            // The card drains in real time; topping it up to its level each frame keeps
            // a slow frame from starving it, where mixing the frame's time would not.
            pendingFrames_ = 0;
            mixInto(*want);
            return;
        }
    }
    if (!(dt > 0)) return;
    pendingFrames_ += dt * kMixRate;
    size_t frames = size_t(pendingFrames_);
    pendingFrames_ -= double(frames);
    if (!output_) {
        step(nullptr, frames);
        return;
    }
    // A long frame gives more sound than the output holds: skip what would not fit.
    size_t room = output_->space();
    if (frames > room) {
        step(nullptr, frames - room);
        frames = room;
    }
    mixInto(frames);
}

void Mixer::mixInto(size_t frames) {
    scratch_.resize(kBlock * 2);
    for (size_t done = 0; done < frames; done += kBlock) {
        size_t n = std::min(kBlock, frames - done);
        step(scratch_.data(), n);
        output_->write(scratch_.data(), n);
    }
}

} // namespace vorgo
