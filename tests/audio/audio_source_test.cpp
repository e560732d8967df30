// AudioSource and AudioListener on a headless world: no device, positions follow the
// frames' time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reflect.h"

namespace vorgo {
namespace {

// Drives audio sources in a World stepped by hand, with no sound card, and reads back position,
// playing state and diagnostics. The fixture builds an AudioSystem on its world and gives it two
// clips of constant level, 1 s and 0.2 s long. A test makes a source, starts it, steps the world
// and checks how far it got, since positions move with the steps and not with the clock on the
// wall. The later tests leave the fixture aside, to cover a world without an audio system, a
// system destroyed before its source, and recipes read from a folder.
class NoRefs : public BindContext {
public:
    GameObject* resolveObject(std::string_view, std::string& e) const override { return e = "none", nullptr; }
    TemplateRef loadTemplate(std::string_view, std::string& e) const override { return e = "none", nullptr; }
};

std::unique_ptr<AudioClip> constantClip(const char* name, double seconds) {
    return std::make_unique<AudioClip>(name, 1, std::vector<float>(size_t(seconds * kMixRate), 0.5f));
}

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        audio.clips().add(constantClip("second", 1.0));
        audio.clips().add(constantClip("blip", 0.2));
    }
    // The source joins an object that is already active and gets its clip last. Even with
    // playOnAwake set it is therefore silent when returned, and a test has to switch the object
    // off and on to start it that way.
    AudioSource* source(const char* clip, bool playOnAwake = false) {
        GameObject* o = world.createObject("Sound");
        auto* s = addRegistered<AudioSource>(*o);
        s->setPlayOnAwake(playOnAwake);
        s->setClip(clip);
        return s;
    }
    // Rounds to the nearest whole frame: 0.55 s becomes 33 steps and 1.0 / 60 becomes one. Adding
    // 0.5 before the cut keeps a product just under a whole number from losing a frame.
    void seconds(double s) {
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) world.step(1.0f / 60);
    }
    int diagsWith(const std::string& part) {
        auto& d = world.log().diagnostics();
        return int(std::count_if(d.begin(), d.end(), [&](auto& l) { return l.find(part) != std::string::npos; }));
    }

    // The world is declared before the audio system because the system is built on it. Members are
    // destroyed in reverse order, so the system goes first, while its world still exists.
    World world;
    AudioSystem audio{world, {}};
    NoRefs refs;
};

TEST_F(AudioSourceTest, PlayPositionFollowsTheFramesAndTheClipEnds) {
    AudioSource* s = source("second");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->clipLength(), 1.0f);
    s->play();
    seconds(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-3);
    // The two stretches add up to 1.05 s, just past the 1 s clip. A source that ran out reports
    // position 0, not its length.
    seconds(0.55);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

// Sound goes on while the game stands still; only pausing all sound holds it.
TEST_F(AudioSourceTest, TimeScaleZeroLetsSoundRunPauseAllHoldsIt) {
    AudioSource* s = source("second");
    AudioSource* menu = source("second");
    menu->setIgnoreListenerPause(true);
    s->play();
    menu->play();
    // The step still gets 1/60 s while the scale is 0, and sound advances by that unscaled time.
    world.time().timeScale = 0;
    seconds(0.25);
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    AudioListener::setPause(world, true);
    EXPECT_TRUE(AudioListener::pause(world));
    seconds(0.25);
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    EXPECT_TRUE(s->isPlaying()) << "held, not stopped";
    // The menu source ignored the pause, so it has both quarter seconds behind it, while the other
    // stayed at 0.25.
    EXPECT_NEAR(menu->time(), 0.5, 1e-3);
    AudioListener::setPause(world, false);
    seconds(0.25);
    EXPECT_NEAR(s->time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, SwitchingOnPlaysFromTheStartSwitchingOffStops) {
    AudioSource* s = source("second", true);
    GameObject& o = s->gameObject();
    EXPECT_FALSE(s->isPlaying()) << "the clip came after the switch-on";
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(s->isPlaying());
    seconds(0.5);
    o.setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    // Both calls reach a source whose object is off and start nothing. playOnAwake is still set,
    // so the switch-on below begins the clip again from 0.
    s->play();
    s->playOneShot("blip");
    EXPECT_FALSE(s->isPlaying()) << "a source that is off ignores play";
    o.setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipAndKeepsIt) {
    AudioSource* s = source("second");
    s->setLoop(true);
    s->play();
    seconds(0.1);
    s->playOneShot("blip");
    EXPECT_EQ(s->clip(), "second");
    // At 0.4 s the 0.2 s blip is over, so it is the looping clip that keeps isPlaying true here.
    seconds(0.3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4, 1e-3) << "the one-shot did not restart the clip";

    // With no clip of its own, this source shows that a running one-shot alone makes isPlaying
    // true, until 0.25 s outlasts the blip's 0.2 s.
    AudioSource* bare = source("");
    bare->playOneShot("blip");
    EXPECT_TRUE(bare->isPlaying());
    seconds(0.25);
    EXPECT_FALSE(bare->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsUnPauseGoesOnAndSettingAClipStops) {
    AudioSource* s = source("second");
    s->play();
    seconds(0.2);
    s->pause();
    // A source paused by itself reads as not playing, unlike one held by the listener's pause,
    // which still reads as playing.
    EXPECT_FALSE(s->isPlaying());
    seconds(0.3);
    EXPECT_NEAR(s->time(), 0.2, 1e-3);
    s->unPause();
    seconds(0.1);
    EXPECT_NEAR(s->time(), 0.3, 1e-3);
    s->setClip("blip");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->clipLength(), 0.2f);
}

TEST_F(AudioSourceTest, SceneFieldsAndOperations) {
    AudioSource* s = source("");
    // setField and callOp return an Error that is true on failure, so EXPECT_FALSE means the value
    // was accepted.
    EXPECT_FALSE(setField(*s, "clip", "second", refs));
    EXPECT_FALSE(setField(*s, "volume", 2.0, refs));
    EXPECT_FALSE(setField(*s, "loop", true, refs));
    // The position is set while the source is stopped, and Play must start from it: the last read
    // expects 0.25, not 0.
    EXPECT_FALSE(setField(*s, "time", 0.25, refs));
    EXPECT_FLOAT_EQ(s->volume(), 1.0f) << "volume is clamped";
    EXPECT_EQ(*getField(*s, "length"), Json(1.0));
    EXPECT_EQ(*getField(*s, "isPlaying"), Json(false));
    EXPECT_FALSE(callOp(*s, "Play", nullptr, refs));
    EXPECT_EQ(*getField(*s, "isPlaying"), Json(true));
    EXPECT_NEAR(getField(*s, "time")->get<double>(), 0.25, 1e-4);

    Error e = setField(*s, "isPlaying", true, refs);
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("read-only"), std::string::npos);
    ASSERT_TRUE(setField(*s, "volume", "loud", refs));
}

// Two sources ask for the same missing name, one by play and one by one-shot, yet the log holds a
// single line for it.
TEST_F(AudioSourceTest, UnknownClipIsReportedOnceAndStaysSilent) {
    AudioSource* a = source("nothing");
    AudioSource* b = source("nothing");
    a->play();
    b->playOneShot("nothing");
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(diagsWith("'nothing'"), 1);
    EXPECT_EQ(diagsWith("no clip named 'nothing' (Sound)"), 1);
}

TEST_F(AudioSourceTest, SpatialSourcesFollowTheirObjectsAndTheListener) {
    GameObject* cam = world.createObject("Camera");
    cam->transform().setPosition({3, 0, 0});
    addRegistered<AudioListener>(*cam);
    AudioSource* s = source("second");
    s->setSpatialBlend(1);
    s->gameObject().transform().setPosition({0, 0, 5});
    // One step is needed before the check, as the mixer gets the positions of objects during a
    // frame.
    seconds(1.0 / 60);
    EXPECT_EQ(audio.mixer().listenerPosition(), Vec3(3, 0, 0));
    EXPECT_EQ(audio.mixer().source(SourceHandle{0, 1})->position(), Vec3(0, 0, 5));
}

TEST(AudioSourceAlone, WithoutAnAudioSystemSettingsHoldAndNothingPlays) {
    World world;
    GameObject* o = world.createObject("Sound");
    auto* s = addRegistered<AudioSource>(*o);
    s->setVolume(0.3f);
    s->setLoop(true);
    s->setClip("anything");
    s->play();
    world.step(0.1f);
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_TRUE(s->loop());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clipLength(), 0.0f);
    // The pause has no audio system to hold it, so it is dropped and reads back as false.
    AudioListener::setPause(world, true);
    EXPECT_FALSE(AudioListener::pause(world));
}

TEST(AudioSourceAlone, SourcesOutlivingTheSystemStandStill) {
    World world;
    auto audio = std::make_unique<AudioSystem>(world, AudioOptions{});
    audio->clips().add(constantClip("second", 1.0));
    GameObject* o = world.createObject("Sound");
    auto* s = addRegistered<AudioSource>(*o);
    s->setClip("second");
    s->play();
    // The source and its world are still alive here. The system must clear the world's pointer to
    // it, or the next step would reach into freed memory.
    audio.reset();
    EXPECT_EQ(world.services().audio, nullptr);
    world.step(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

// A bad recipe file is named with its clip and field; the good clips still load.
TEST(AudioSystemClips, BadRecipeIsReportedWithFileClipAndField) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("vorgo-recipes-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    // The good and the bad recipe share a file, so the test shows that one refused clip does not
    // take its neighbour with it. The temporary stream closes at the end of the statement, so the
    // text is on disk before the system reads it.
    std::ofstream(dir / "doors.json") << R"({"clips":[
        {"name":"creak","layers":[{"kind":"noise","duration":0.05}]},
        {"name":"slam","layers":[{"kind":"noise","duration":0.05,"filters":[{"type":"lowpass","freq":-3}]}]}]})";
    std::ofstream(dir / "broken.json") << "{ not json";
    {
        World world;
        AudioSystem audio(world, {dir, false});
        EXPECT_TRUE(audio.clip("creak"));
        auto& d = world.log().diagnostics();
        ASSERT_EQ(d.size(), 2u);
        // The two messages are joined because the order in which the files are read is not part of
        // the check.
        std::string all = d[0] + "\n" + d[1];
        EXPECT_NE(all.find((dir / "broken.json").string()), std::string::npos) << all;
        EXPECT_NE(all.find((dir / "doors.json").string() + ": clip 'slam': field 'layers[0].filters[0].freq'"), std::string::npos)
            << all;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vorgo
