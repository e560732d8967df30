/*
 * Turns clips into WAV bytes and back, checks the error text for broken input, and lets an
 * AudioSystem load a folder with one good and one broken file. ramp supplies the sound in each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/audio/audio_system.h"
#include "engine/audio/wav.h"

namespace vorgo {
namespace {

AudioClip ramp() {
    std::vector<float> s;
    // Values run from -0.5 to 0.499 in steps of 0.001, far more than the tolerance used below, so
    // a shift by one frame shows.
    for (int i = 0; i < 1000; ++i) s.push_back(float(i) / 1000 - 0.5f);
    return AudioClip("ramp", 1, s);
}

TEST(Wav, WritesAndReadsBack) {
    AudioClip c = ramp();
    WavResult r = decodeWav(encodeWav(c), "again", "mem");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->name(), "again");
    ASSERT_EQ(r.clip->frames(), c.frames());
    for (size_t i = 0; i < c.frames(); i += 97) EXPECT_NEAR(r.clip->at(i, 0), c.at(i, 0), 1.0 / 32000);
}

TEST(Wav, BrokenFilesSayWhyAndWhere) {
    std::vector<uint8_t> good = encodeWav(ramp());
    // The first 36 bytes are the RIFF header (12) and the format chunk (24), so the second case
    // stops just before the data chunk.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
        {"text", std::vector<uint8_t>(good.size(), 'x'), "not a RIFF WAVE file"},
    };
    for (auto& c : cases) {
        WavResult r = decodeWav(c.bytes, "x", "sounds/x.wav");
        EXPECT_FALSE(r.clip) << c.what;
        EXPECT_EQ(r.error, std::string("sounds/x.wav: ") + c.reason) << c.what;
    }
}

TEST(Wav, TheAudioSystemLoadsWavFilesByTheirNames) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("vorgo-wav-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(saveWav((dir / "creak.wav").string(), ramp()));
    std::ofstream(dir / "broken.wav") << "nope";
    {
        // This block ends before remove_all, so the system is gone when its folder is deleted;
        // audio is declared after world and goes first.
        World world;
        AudioSystem audio(world, {dir, false});
        const AudioClip* c = audio.clip("creak");
        ASSERT_TRUE(c);
        EXPECT_EQ(c->frames(), 1000u);
        ASSERT_EQ(world.log().diagnostics().size(), 1u);
        EXPECT_NE(world.log().diagnostics()[0].find("broken.wav"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vorgo
