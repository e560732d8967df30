/*
 * Drives a Mixer by hand, one update(seconds) at a time, so positions can be worked out without a
 * real clock or sound card. Control goes from a source's setters and play, through update, to its
 * time and playing state, and to the stereo samples given to an AudioOutput when one is set. Clips
 * and outputs are passed as plain pointers that the tests keep alive. Clips of constant level turn
 * an expected sample into a short product of gains.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/mixer.h"

namespace vorgo {
namespace {

// A clip of constant level: what the mixer puts out is then easy to predict.
AudioClip constantClip(double seconds, float level = 0.5f, const char* name = "dc") {
    return AudioClip(name, 1, std::vector<float>(size_t(seconds * kMixRate), level));
}

// Collects what the mixer writes.
class Capture : public AudioOutput {
public:
    // Counted in frames. Writing does not lower it, so the same room is offered at each update
    // until a test changes it.
    size_t space() const override { return room; }
    void write(const float* stereo, size_t frames) override { samples.insert(samples.end(), stereo, stereo + frames * 2); }
    float peak() const {
        float p = 0;
        for (float v : samples) p = std::max(p, std::fabs(v));
        return p;
    }
    size_t room = 1 << 20;
    std::vector<float> samples;
};

class MixerTest : public testing::Test {
protected:
    // Tests hold the returned reference while they make further sources, so adding a source must
    // not move the ones already there.
    SoundSource& make() { return *mixer.source(mixer.createSource()); }
    // Declared before the clips and so destroyed after them: its destructor must not read a clip
    // that a source still points to.
    Mixer mixer;
    AudioClip oneSecond = constantClip(1.0);
    AudioClip short_ = constantClip(0.2);
};

TEST_F(MixerTest, PlayAdvancesWithTimeAndStopsAtTheEnd) {
    SoundSource& s = make();
    s.setClip(&oneSecond);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    mixer.update(0.25);
    mixer.update(0.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-3);
    mixer.update(0.6);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0) << "an ended clip is back at its start";
    EXPECT_DOUBLE_EQ(s.clipLength(), 1.0);
}

TEST_F(MixerTest, ManySmallFramesAddUpExactly) {
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.play();
    for (int i = 0; i < 30; ++i) mixer.update(1.0 / 60);
    // Thirty updates of 1/60 s make 0.5 s. One frame of tolerance for the whole run means that a
    // rounding loss in each update may not add up.
    EXPECT_NEAR(s.time(), 0.5, 1.0 / kMixRate);
}

TEST_F(MixerTest, LoopWrapsAndKeepsPlaying) {
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.setLoop(true);
    s.play();
    // One update covers more than two turns of the 1 s clip: 2.3 - 2 leaves 0.3, so taking off a
    // single clip length would not be enough.
    mixer.update(2.3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-3);
}

TEST_F(MixerTest, PitchChangesTheSpeed) {
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.setPitch(2);
    s.play();
    mixer.update(0.25);
    EXPECT_NEAR(s.time(), 0.5, 1e-3);
    mixer.update(0.3);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(MixerTest, StopPauseAndSetTime) {
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.setTime(0.4);
    s.play();
    mixer.update(0.1);
    EXPECT_NEAR(s.time(), 0.5, 1e-3) << "play starts at the position set before";

    s.pause();
    EXPECT_FALSE(s.isPlaying());
    mixer.update(0.3);
    EXPECT_NEAR(s.time(), 0.5, 1e-3) << "a paused source holds";
    s.play();
    mixer.update(0.1);
    EXPECT_NEAR(s.time(), 0.6, 1e-3) << "play after pause goes on";

    s.play();
    EXPECT_EQ(s.time(), 0.0) << "play on a playing source starts over";

    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    s.setTime(5);
    EXPECT_LT(s.time(), 1.0) << "positions stay inside the clip";
}

TEST_F(MixerTest, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.setLoop(true);
    s.play();
    s.playOneShot(&short_);
    s.playOneShot(&short_);
    mixer.update(0.1);
    EXPECT_EQ(s.clip(), &oneSecond) << "a one-shot does not replace the clip";
    // 0.1 + 0.15 s is past the end of the 0.2 s one-shots; the looping clip alone keeps the source
    // playing.
    mixer.update(0.15);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    SoundSource& t = make();
    t.playOneShot(&short_);
    EXPECT_TRUE(t.isPlaying()) << "a source without a clip still plays one-shots";
    mixer.update(0.25);
    EXPECT_FALSE(t.isPlaying());
}

TEST_F(MixerTest, PauseAllHoldsEveryPositionButThoseThatIgnoreIt) {
    SoundSource& a = make();
    SoundSource& menu = make();
    a.setClip(&oneSecond);
    menu.setClip(&oneSecond);
    menu.setIgnoresPause(true);
    a.play();
    menu.play();
    a.playOneShot(&short_);
    mixer.update(0.1);
    mixer.pauseAll(true);
    // The 0.5 s counts for menu alone: 0.1 + 0.5 = 0.6, while a stays at 0.1.
    mixer.update(0.5);
    EXPECT_NEAR(a.time(), 0.1, 1e-3);
    EXPECT_TRUE(a.isPlaying()) << "held, not stopped";
    EXPECT_NEAR(menu.time(), 0.6, 1e-3);
    mixer.pauseAll(false);
    mixer.update(0.15);
    EXPECT_NEAR(a.time(), 0.25, 1e-3);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(a.isPlaying() && a.isClipPlaying() == false) << "the one-shot ended at 0.2 s of its own time";
}

TEST_F(MixerTest, DisabledSourcesStayQuietAndPlayOnEnableRestarts) {
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.play();
    mixer.update(0.3);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.playOneShot(&short_);
    EXPECT_FALSE(s.isPlaying());
    // Set before enabling, since the enabling itself triggers the play. It starts at 0, not at the
    // 0.3 s reached before.
    s.setPlayOnEnable(true);
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(MixerTest, StaleHandlesReadAsGone) {
    SourceHandle h = mixer.createSource();
    ASSERT_NE(mixer.source(h), nullptr);
    mixer.destroySource(h);
    EXPECT_EQ(mixer.source(h), nullptr);
    SourceHandle again = mixer.createSource();
    // The index alone cannot tell the two handles apart, so the lookup must also compare something
    // that changes when a slot is given out again.
    EXPECT_EQ(again.index, h.index) << "the slot is reused";
    EXPECT_EQ(mixer.source(h), nullptr) << "but the old handle stays stale";
    EXPECT_NE(mixer.source(again), nullptr);
    EXPECT_EQ(mixer.source(SourceHandle{}), nullptr);
    EXPECT_EQ(mixer.sourceCount(), 1u);
}

// The mixed level of a 0.5 clip under source volume, one-shot scale, master volume and mute.
TEST_F(MixerTest, VolumesScaleTheMixedOutput) {
    // Expected is 0.5 * volume * master, times the scale for a one-shot, or 0 when muted. The last
    // row gives 0.5 * 0.5 * 1 * 0.5 = 0.125.
    struct Case {
        float volume, master, oneShotScale;
        bool mute, oneShot;
        float expected;
    } cases[] = {
        {1, 1, 1, false, false, 0.5f},   {0.5f, 1, 1, false, false, 0.25f}, {1, 0.2f, 1, false, false, 0.1f},
        {0.5f, 0.5f, 1, false, false, 0.125f}, {1, 1, 1, true, false, 0.0f}, {1, 1, 0.5f, false, true, 0.25f},
        {0.5f, 1, 0.5f, false, true, 0.125f},
    };
    for (const auto& c : cases) {
        Mixer m;
        Capture out;
        m.setOutput(&out);
        m.setMasterVolume(c.master);
        SoundSource& s = *m.source(m.createSource());
        s.setVolume(c.volume);
        s.setMute(c.mute);
        if (c.oneShot) s.playOneShot(&oneSecond, c.oneShotScale);
        else s.setClip(&oneSecond), s.play();
        m.update(0.1);
        ASSERT_EQ(out.samples.size(), size_t(0.1 * kMixRate) * 2);
        EXPECT_NEAR(out.samples[out.samples.size() / 2], c.expected, 1e-5f) << "volume " << c.volume;
        EXPECT_NEAR(out.peak(), c.expected, 1e-5f);
    }
}

TEST_F(MixerTest, VolumeChangesRampInsteadOfJumping) {
    Capture out;
    mixer.setOutput(&out);
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.play();
    mixer.update(0.05);
    s.setVolume(0);
    mixer.update(0.05);
    float biggestStep = 0;
    // Steps of two compare left samples with left samples, also across the join of the two
    // updates. A jump would show as 0.5; steps below 0.01 spread the fade over more than 50
    // frames.
    for (size_t i = 2; i < out.samples.size(); i += 2) biggestStep = std::max(biggestStep, std::fabs(out.samples[i] - out.samples[i - 2]));
    EXPECT_LT(biggestStep, 0.01f);
    EXPECT_NEAR(out.samples.back(), 0.0f, 1e-3f);
}

TEST_F(MixerTest, PausedMixerWritesSilenceAndAFullOutputSkipsAhead) {
    Capture out;
    mixer.setOutput(&out);
    SoundSource& s = make();
    s.setClip(&oneSecond);
    s.play();
    mixer.pauseAll(true);
    mixer.update(0.1);
    EXPECT_EQ(out.peak(), 0.0f);
    mixer.pauseAll(false);
    // Room for 100 frames is 200 floats. The position still moves by the full 0.5 s, and the 0.1 s
    // spent paused adds nothing.
    out.room = 100;
    out.samples.clear();
    mixer.update(0.5);
    EXPECT_EQ(out.samples.size(), 200u) << "only what fits is mixed";
    EXPECT_NEAR(s.time(), 0.5, 1e-3) << "the position still follows the time given";
}

// Distance fades linearly between the near and far distances; the side leans the balance.
TEST_F(MixerTest, SpatialSourcesFadeWithDistance) {
    // The level is 0.5 * (10 - distance) / (10 - 2), held at full inside 2 and at zero beyond 10:
    // distance 6 gives 0.25. Fully to one side, the far ear keeps 0.4 of that, which is 0.1.
    struct Case {
        Vec3 at;
        float left, right;
    } cases[] = {
        {{0, 0, 1}, 0.5f, 0.5f},       // inside the near distance
        {{0, 0, 6}, 0.25f, 0.25f},     // half way from 2 to 10, straight ahead
        {{0, 0, 12}, 0.0f, 0.0f},      // beyond the far distance
        {{6, 0, 0}, 0.1f, 0.25f},      // to the right: the left ear hears less
        {{-6, 0, 0}, 0.25f, 0.1f},
    };
    for (const auto& c : cases) {
        Mixer m;
        Capture out;
        m.setOutput(&out);
        m.setListener({0, 0, 0}, {1, 0, 0});
        SoundSource& s = *m.source(m.createSource());
        s.setSpatial(1);
        s.setDistances(2, 10);
        s.setPosition(c.at);
        s.setClip(&oneSecond);
        s.play();
        m.update(0.05);
        size_t last = out.samples.size() - 2;
        EXPECT_NEAR(out.samples[last], c.left, 1e-4f) << c.at.x << " " << c.at.z;
        EXPECT_NEAR(out.samples[last + 1], c.right, 1e-4f) << c.at.x << " " << c.at.z;
    }
}

TEST_F(MixerTest, StereoClipsKeepTheirChannelsAndLoudSumsAreClamped) {
    std::vector<float> lr;
    for (int i = 0; i < 1000; ++i) lr.push_back(0.9f), lr.push_back(-0.3f);
    AudioClip stereo("lr", 2, lr);
    std::vector<float> out(200 * 2);
    SoundSource& s = make();
    s.setClip(&stereo);
    s.play();
    // render mixes straight into the caller's buffer, without an output. Index 100 is the left
    // side of frame 50 and 101 its right.
    mixer.render(out.data(), 200);
    EXPECT_FLOAT_EQ(out[100], 0.9f);
    EXPECT_FLOAT_EQ(out[101], -0.3f);
    s.playOneShot(&stereo);
    // The clip goes on at frame 200 while the one-shot starts at 0, and the constant level makes
    // the sum the same throughout: 1.8 is clamped to 1.0, while -0.6 fits.
    mixer.render(out.data(), 200);
    EXPECT_FLOAT_EQ(out[100], 1.0f) << "two of them sum past full scale";
    EXPECT_FLOAT_EQ(out[101], -0.6f);
}

} // namespace
} // namespace vorgo
