#include "engine/audio/device_feed.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace vorgo {

namespace {
constexpr uint64_t kSmoothFrames = uint64_t(10) * kMixRate; // clean play before the target shrinks
}

DeviceFeed::DeviceFeed(Levels l)
    : levels_(l), ring_((std::max(l.maxTarget, l.target) + 2048) * 2), target_(std::min(l.target, l.maxTarget)) {
    levels_.resume = std::min(std::max<size_t>(levels_.resume, 1), levels_.maxTarget);
}

size_t DeviceFeed::wanted() {
    const uint64_t runs = underruns();
    const uint64_t played = framesPlayed();
    if (runs != underrunsSeen_) {
        // A frame came later than the queue covered: keep more in hand from now on.
        underrunsSeen_ = runs;
        target_ = std::min(levels_.maxTarget, target_ + levels_.step);
        smoothSince_ = played;
    } else if (played - smoothSince_ > kSmoothFrames && target_ > levels_.target) {
        target_ = std::max(levels_.target, target_ - levels_.step / 2);
        smoothSince_ = played;
    }
    const size_t q = queued();
    return q >= target_ ? 0 : std::min(target_ - q, ring_.space() / 2);
}

void DeviceFeed::write(const float* stereo, size_t frames) {
    ring_.write(stereo, std::min(frames, ring_.space() / 2) * 2);
}

void DeviceFeed::fill(float* out, size_t frames) {
    size_t have = ring_.size() / 2;
    if (!primed_) {
        if (have < levels_.resume) {
            std::memset(out, 0, frames * 2 * sizeof(float));
            return;
        }
        primed_ = true;
        fadeIn_ = played_.load(std::memory_order_relaxed) > 0; // the very first sound starts from silence anyway
    }
    const size_t fade = levels_.fade;
    size_t got;
    if (have >= frames + fade) {
        got = ring_.read(out, frames * 2) / 2;
    } else {
        // Not enough for this callback and the fade it keeps in hand: play what there is,
        // fading out, and gather again.
        got = ring_.read(out, std::min(have, frames) * 2) / 2;
        const size_t n = std::min(got, fade);
        for (size_t i = 0; i < n; ++i) {
            const float g = float(n - i) / float(n + 1);
            out[(got - n + i) * 2] *= g;
            out[(got - n + i) * 2 + 1] *= g;
        }
        primed_ = false;
        underruns_.fetch_add(1, std::memory_order_relaxed);
    }
    if (fadeIn_) {
        const size_t n = std::min(got, fade);
        for (size_t i = 0; i < n; ++i) {
            const float g = float(i + 1) / float(n + 1);
            out[i * 2] *= g;
            out[i * 2 + 1] *= g;
        }
        fadeIn_ = false;
    }
    std::memset(out + got * 2, 0, (frames - got) * 2 * sizeof(float));
    played_.fetch_add(got, std::memory_order_relaxed);
}

} // namespace vorgo
