// The device under SDL's dummy driver (the test environment sets SDL_AUDIODRIVER=dummy),
// and a run whose device cannot open.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"

// SDL links D-Bus while audio starts, and libdbus keeps a buffer to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace vorgo {
namespace {

class DriverEnv {
public:
    explicit DriverEnv(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, had_ = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverEnv() {
        if (had_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string old_;
    bool had_ = false;
};

TEST(AudioDevice, DummyDriverDrainsWhatTheMixerWrites) {
    DriverEnv env("dummy");
    std::string error;
    auto device = AudioDevice::open(error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->driver(), "dummy");
    Mixer mixer;
    mixer.setOutput(device.get());
    AudioClip clip("c", 1, std::vector<float>(kMixRate, 0.25f));
    SoundSource& s = *mixer.source(mixer.createSource());
    s.setClip(&clip);
    s.play();
    EXPECT_GT(device->space(), 0u);
    for (int i = 0; i < 40 && device->framesPlayed() == 0; ++i) {
        mixer.update(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(device->framesPlayed(), 0u);
    EXPECT_LE(device->framesQueued(), size_t(0.12 * kMixRate) + 1);
}

// The real card path through SDL's disk driver, which writes what it plays to a file at
// the pace of a real card: frames of uneven length leave no silent run in the sound.
TEST(AudioDevice, UnevenFramesPlayWithoutGapsThroughTheDiskDriver) {
    DriverEnv env("disk");
    const std::string file =
        (std::filesystem::temp_directory_path() / ("vorgo-disk-audio-" + std::to_string(::getpid()) + ".raw")).string();
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    {
        // More in hand than a game needs, so a busy test machine does not starve it.
        AudioDevice::Options o;
        o.targetLatency = 0.1;
        o.maxLatency = 0.25;
        auto device = AudioDevice::open(error, o);
        ASSERT_TRUE(device) << error;
        EXPECT_EQ(device->driver(), "disk");
        Mixer mixer;
        mixer.setOutput(device.get());
        AudioClip level("level", 1, std::vector<float>(kMixRate / 2, 0.25f));
        SoundSource& s = *mixer.source(mixer.createSource());
        s.setClip(&level);
        s.setLoop(true);
        s.play();
        const int pattern[] = {16, 16, 40, 8, 25, 16, 33, 4};
        auto last = std::chrono::steady_clock::now();
        for (int i = 0; i < 90; ++i) {
            auto now = std::chrono::steady_clock::now();
            mixer.update(std::chrono::duration<double>(now - last).count());
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(pattern[i % 8]));
        }
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
    std::filesystem::remove(file);
    // From where the sound began to where it ended (the card runs on after the last frame).
    size_t first = 0, end = samples.size() / 2;
    while (first < end && samples[first * 2] == 0) ++first;
    while (end > first && samples[(end - 1) * 2] == 0) --end;
    ASSERT_GT(end - first, size_t(kMixRate)) << "over a second of sound";
    int gaps = 0;
    size_t run = 0;
    for (size_t i = first + kMixRate / 4; i < end; ++i) {
        if (std::fabs(samples[i * 2]) < 1e-4f) {
            ++run;
            continue;
        }
        if (run > size_t(0.005 * kMixRate)) ++gaps;
        run = 0;
    }
    EXPECT_EQ(gaps, 0);
}

TEST(AudioDevice, AMissingDriverIsReportedOnceAndTheRunGoesOn) {
    DriverEnv env("no-such-driver");
    World world;
    AudioSystem audio(world, {{}, true});
    EXPECT_FALSE(audio.hasDevice());
    ASSERT_EQ(world.log().diagnostics().size(), 1u);
    EXPECT_NE(world.log().diagnostics()[0].find("audio: playing without sound"), std::string::npos);
    world.step(0.1f);
    EXPECT_EQ(world.log().diagnostics().size(), 1u);
}

} // namespace
} // namespace vorgo
