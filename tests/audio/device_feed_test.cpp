// The ring between the mixer and the card, on a simulated clock: the card takes 512 frames
// every 512 frames of time, the game's frames come at uneven times and top the ring up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/device_feed.h"

namespace vorgo {
namespace {

constexpr size_t kCallback = 512;
constexpr float kLevel = 0.5f; // the game's sound: a steady level, so gaps and clicks show

DeviceFeed::Levels levels() {
    DeviceFeed::Levels l;
    l.target = size_t(0.05 * kMixRate);
    l.maxTarget = size_t(0.12 * kMixRate);
    l.step = size_t(0.02 * kMixRate);
    l.resume = size_t(0.04 * kMixRate);
    l.fade = 128;
    return l;
}

struct Played {
    std::vector<float> left; // one channel is enough: both carry the same
    // Silent runs longer than `ms` that start after `fromSeconds`.
    int gapsOver(double ms, double fromSeconds) const {
        int gaps = 0;
        size_t run = 0;
        for (size_t i = size_t(fromSeconds * kMixRate); i < left.size(); ++i) {
            if (std::fabs(left[i]) < 1e-4f) ++run;
            else {
                if (double(run) * 1000.0 / kMixRate > ms) ++gaps;
                run = 0;
            }
        }
        return gaps;
    }
    float biggestJump() const {
        float j = 0;
        for (size_t i = 1; i < left.size(); ++i) j = std::max(j, std::fabs(left[i] - left[i - 1]));
        return j;
    }
};

// Game frames of the given lengths (ms, repeated) for `seconds` of time.
Played run(DeviceFeed& feed, const std::vector<double>& frameMs, double seconds) {
    Played p;
    std::vector<float> buf(kCallback * 2), block;
    double nextFrame = 0, nextCallback = 0;
    size_t f = 0;
    while (nextCallback < seconds * kMixRate) {
        if (nextFrame <= nextCallback) {
            block.assign(feed.wanted() * 2, kLevel);
            feed.write(block.data(), block.size() / 2);
            nextFrame += frameMs[f++ % frameMs.size()] * kMixRate / 1000.0;
        } else {
            feed.fill(buf.data(), kCallback);
            for (size_t i = 0; i < kCallback; ++i) p.left.push_back(buf[i * 2]);
            nextCallback += kCallback;
        }
    }
    return p;
}

TEST(DeviceFeed, UnevenFramesNeverStarveTheCard) {
    DeviceFeed feed(levels());
    // Steady frames, late ones, frames that come in a hurry.
    Played p = run(feed, {16, 16, 33, 8, 45, 16, 25, 16, 40, 4}, 6);
    EXPECT_EQ(p.gapsOver(0.5, 1.0), 0);
    EXPECT_LT(p.biggestJump(), 0.01f) << "no click, not even where the level was found short";
    EXPECT_LE(feed.target(), levels().maxTarget);
}

TEST(DeviceFeed, AStallFadesOutAndBackInAndKeepsMoreInHand) {
    DeviceFeed feed(levels());
    Played smooth = run(feed, {16}, 1);
    EXPECT_EQ(smooth.gapsOver(0.5, 0.1), 0);
    const size_t before = feed.target();
    // A scene load: 300 ms without a frame.
    std::vector<double> frames = {16, 16, 300};
    frames.resize(200, 16);
    Played p = run(feed, frames, 1.5);
    EXPECT_EQ(p.gapsOver(5, 0), 1) << "the stall";
    EXPECT_LT(p.biggestJump(), 0.01f) << "faded, not clicked";
    EXPECT_EQ(feed.underruns(), 1u);
    EXPECT_GT(feed.target(), before);
    // Smooth play brings the level back down in time.
    run(feed, {16}, 60);
    EXPECT_EQ(feed.target(), before);
}

} // namespace
} // namespace vorgo
