// The device under SDL's dummy driver (the test environment sets SDL_AUDIODRIVER=dummy),
// and a run whose device cannot open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
