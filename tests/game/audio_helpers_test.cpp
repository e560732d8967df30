/*
 * Checks the small components that start, stop, fade and label the game's sound, running each on a
 * scene built from JSON for that one test. The clip bank holds silent clips of known length, so
 * checks can be placed just before and just after the moment a clip should end. A component is set
 * going by activation, a direct call or a trigger callback, then time is stepped through the
 * harness. The results are read from the object's active state, its audio source or a label's
 * text.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/collision.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/MusicStarter.h"
#include "game/flow/SoundEnder.h"
#include "game/flow/VolumeControler.h"
#include "tests/support/harness.h"

using namespace vorgo;
using vorgo::testing::Harness;
using Json = nlohmann::json;

namespace {

// Keys in extra are copied over the base one by one, so a test can add components, a tag or an
// inactive start; a "name" in extra would replace the argument.
Json obj(const std::string& name, Json extra = Json::object()) {
    Json o = {{"name", name}};
    for (auto& [k, v] : extra.items()) o[k] = v;
    return o;
}

Json source(const std::string& clip, Json extra = Json::object()) {
    Json s = {{"type", "AudioSource"}, {"clip", clip}};
    for (auto& [k, v] : extra.items()) s[k] = v;
    return s;
}

// A harness whose clip bank holds silent clips of known lengths.
struct Scene {
    explicit Scene(std::initializer_list<Json> objects) : h({{"S", Json{{"objects", std::vector<Json>(objects)}}}}) {
        // The clips go into the bank before the load, so the names given in the scene's sources
        // are there to be found. Each has one channel and seconds times the mix rate samples.
        for (auto [name, seconds] : {std::pair{"half", 0.5}, {"one", 1.0}, {"two", 2.0}})
            h.rt->audio().clips().add(std::make_unique<AudioClip>(name, 1, std::vector<float>(size_t(seconds * kMixRate))));
        h.mustLoad(0);
    }
    GameObject* at(const char* path) { return h.world().findPath(path); }
    AudioSource* sourceAt(const char* path) { return at(path)->getComponent<AudioSource>(); }
    Harness h;
};

TEST(SoundEnder, SecondSoundOnIsCutShortByTheFirstOnesDelay) {
    Scene s({obj("Beep", {{"active", false}, {"components", {source("one")}}}),
             obj("Button", {{"components", {{{"type", "SoundEnder"}, {"Sound", "Beep"}}}}})});
    auto* ender = s.at("Button")->getComponent<SoundEnder>();
    ender->SoundOn();
    EXPECT_TRUE(s.at("Beep")->activeSelf());
    EXPECT_TRUE(s.sourceAt("Beep")->isPlaying());
    // The first call's wait ends at 1 s. The second call comes at 0.6 s, so its own wait would run
    // to 1.6 s, yet the check at 1.05 s already finds the object off. The last check, at 2.05 s,
    // lies past both.
    s.h.seconds(0.6);
    ender->SoundOn();
    s.h.seconds(0.45);
    EXPECT_FALSE(s.at("Beep")->activeSelf()) << "off at the end of the first call's second";
    EXPECT_FALSE(s.sourceAt("Beep")->isPlaying());
    s.h.seconds(1);
    EXPECT_FALSE(s.at("Beep")->activeSelf());
}

TEST(SoundEnder, SoundWithoutAClipIsSwitchedOnButNeverOff) {
    Scene s({obj("Beep", {{"active", false}, {"components", {source("")}}}),
             obj("Button", {{"components", {{{"type", "SoundEnder"}, {"Sound", "Beep"}}}}})});
    s.at("Button")->getComponent<SoundEnder>()->SoundOn();
    // Longer than the longest clip in the bank, so a switch-off timed by any of them would have
    // come by now.
    s.h.seconds(3);
    EXPECT_TRUE(s.at("Beep")->activeSelf());
}

// The delay is the length of the clip the randomiser put on the source at the switch-on.
TEST(SoundEnder, WaitsForTheClipTheRandomiserPicked) {
    Scene s({obj("Beep", {{"active", false},
                          {"components", {source("", {{"playOnAwake", false}}),
                                          {{"type", "SoundRandomiser"}, {"_as", "Beep"}, {"audioArray", {"half", "two"}}}}}}),
             obj("Button", {{"components", {{{"type", "SoundEnder"}, {"Sound", "Beep"}}}}})});
    s.h.frames(1);
    // Several rounds, since a random pick may repeat. The length is read after SoundOn because the
    // activation makes the pick: for "half" the checks fall at 0.45 s and 0.55 s, for "two" at
    // 1.95 s and 2.05 s.
    for (int round = 0; round < 6; ++round) {
        s.at("Button")->getComponent<SoundEnder>()->SoundOn();
        float length = s.sourceAt("Beep")->clipLength();
        ASSERT_GT(length, 0);
        s.h.seconds(length - 0.05);
        EXPECT_TRUE(s.at("Beep")->activeSelf()) << round;
        s.h.seconds(0.1);
        EXPECT_FALSE(s.at("Beep")->activeSelf()) << round;
    }
}

TEST(SoundEnder, SelfSoundSwitchesItsOwnObjectOffOnEveryActivation) {
    Scene s({obj("Door", {{"components", {source("half"), {{"type", "SoundEnder"}, {"SelfSound", true}}}}})});
    GameObject* door = s.at("Door");
    s.h.seconds(0.45);
    EXPECT_TRUE(door->activeSelf());
    s.h.seconds(0.1);
    EXPECT_FALSE(door->activeSelf());
    // Switching the object on again by hand must restart the sound and begin a new half-second
    // wait.
    door->setActive(true);
    EXPECT_TRUE(s.sourceAt("Door")->isPlaying());
    s.h.seconds(0.55);
    EXPECT_FALSE(door->activeSelf());
}

// Fades of 0.1 per second of game time, from a start volume, over five seconds.
TEST(VolumeControler, FadesInStopsAtItsVolumeAndOutStopsAtZero) {
    struct Case {
        const char* what;
        bool off, on;
        float start, target, after5s;
    } cases[] = {
        {"fade in stops at about Volume", false, true, 0, 0.5f, 0.5f},
        {"fade in from above Volume does nothing", false, true, 0.8f, 0.5f, 0.8f},
        {"fade out", true, false, 0.8f, 1, 0.3f},
        {"fade out stops at 0", true, false, 0.2f, 1, 0},
        {"both below Volume cancel", true, true, 0.4f, 1, 0.4f},
        {"neither", false, false, 0.7f, 1, 0.7f},
    };
    for (const Case& c : cases) {
        // Five seconds move the volume by at most 0.5: from 0.8 it falls to 0.3, from 0.2 it
        // reaches 0 after two seconds and stays there. The two-second clip loops so that it
        // outlasts the run.
        Scene s({obj("Music", {{"components",
                                {source("two", {{"loop", true}, {"volume", c.start}}),
                                 {{"type", "VolumeControler"}, {"Volume", c.target}, {"MusicOff", c.off}, {"MusicOn", c.on}}}}})});
        s.h.seconds(5);
        // The tolerance is one frame's step, 0.1 / 60, plus rounding, as a fade may end a step
        // away from its limit.
        EXPECT_NEAR(s.sourceAt("Music")->volume(), c.after5s, 0.1f / 60 + 1e-4f) << c.what;
        // The tighter lower bound catches a fade out that overshoots, such as a volume below 0.
        EXPECT_GE(s.sourceAt("Music")->volume(), std::min(c.after5s, c.start) - 1e-4f) << c.what;
    }
}

TEST(VolumeControler, HoldsWhileTimeStandsStill) {
    Scene s({obj("Music", {{"components", {source("two", {{"volume", 0}}), {{"type", "VolumeControler"}, {"MusicOn", true}}}}})});
    s.h.world().time().timeScale = 0;
    // The harness keeps stepping frames at a time scale of 0; two seconds of game time would have
    // raised the volume to 0.2.
    s.h.seconds(2);
    EXPECT_EQ(s.sourceAt("Music")->volume(), 0);
}

// A paused game holds the switch-off, not the sound.
TEST(SoundOffInGame, ActivatedWhilePausedPlaysButWaitsForGameTime) {
    Scene s({obj("Splash", {{"active", false}, {"components", {source("one", {{"playOnAwake", false}}), {{"type", "SoundOffInGame"}}}}})});
    GameObject* splash = s.at("Splash");
    s.h.world().time().timeScale = 0;
    splash->setActive(true);
    EXPECT_TRUE(s.sourceAt("Splash")->isPlaying());
    // The one-second clip runs out during the pause, but the wait for the switch-off has not
    // moved. Once time runs again the whole second is still due: on at 0.95 s, off at 1.05 s.
    s.h.seconds(3);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(s.sourceAt("Splash")->isPlaying()) << "the sound itself ran out";
    s.h.world().time().timeScale = 1;
    s.h.seconds(0.95);
    EXPECT_TRUE(splash->activeSelf());
    s.h.seconds(0.1);
    EXPECT_FALSE(splash->activeSelf());
}

TEST(SoundOffInGame, StartsFromTheBeginningOnEachActivationAndUsesAGivenSource) {
    Scene s({obj("Speaker", {{"components", {source("two", {{"playOnAwake", false}})}}}),
             obj("Throw", {{"active", false}, {"components", {{{"type", "SoundOffInGame"}, {"audioSource", "Speaker"}}}}})});
    AudioSource* speaker = s.sourceAt("Speaker");
    // The speaker is already a second into its clip, so a time near 0 after the activation can
    // only come from a rewind. The wait then covers the full two seconds.
    speaker->play();
    s.h.seconds(1);
    s.at("Throw")->setActive(true);
    EXPECT_LT(speaker->time(), 0.02f);
    s.h.seconds(2.05);
    EXPECT_FALSE(s.at("Throw")->activeSelf());
}

TEST(SoundOffInGame, WithoutASourceStaysOn) {
    Scene s({obj("Quiet", {{"active", false}, {"components", {{{"type", "SoundOffInGame"}}}}})});
    s.at("Quiet")->setActive(true);
    s.h.seconds(3);
    EXPECT_TRUE(s.at("Quiet")->activeSelf());
}

// The draws come from the world's generator: on the first activation two picks (the
// switch-on's, then the before-first-frame one), later one per activation.
TEST(SoundRandomiser, PicksThroughTheWorldsGeneratorAndOverlaps) {
    Json clips = {"half", "one", "two"};
    Scene s({obj("Quack", {{"components", {source("", {{"playOnAwake", false}}),
                                          {{"type", "SoundRandomiser"}, {"_as", "Quack"}, {"audioArray", clips}}}}})});
    // Seeded like the world's generator and asked for the same ranges in the same order, so it
    // foretells each pick. An extra draw anywhere in this scene would shift the sequence and fail
    // the test.
    Random replay(1);
    int first = replay.range(0, 3), second = replay.range(0, 3);
    (void)first;
    s.h.frames(1);
    AudioSource* as = s.sourceAt("Quack");
    EXPECT_EQ(as->clip(), clips[second].get<std::string>());
    // Even "half" outlasts the single frame run so far, so both picks are still sounding; the
    // second has replaced the first as the source's clip.
    EXPECT_EQ(as->oneShotsPlaying(), 2u);
    // Past the longest clip, so the count after the next activation holds only that activation's
    // sound.
    s.h.seconds(2.1);
    EXPECT_FALSE(as->isPlaying());
    s.at("Quack")->setActive(false);
    s.at("Quack")->setActive(true);
    EXPECT_EQ(as->clip(), clips[replay.range(0, 3)].get<std::string>());
    EXPECT_EQ(as->oneShotsPlaying(), 1u);
}

TEST(Settings, ShowsTheSliderValueAsAPlainNumber) {
    Scene s({obj("Sens", {{"components", {{{"type", "Slider"}, {"minValue", 0.1}, {"maxValue", 10}, {"value", 2.5}}}}}),
             obj("Label", {{"components", {{{"type", "Text"}}}}}),
             obj("Settings", {{"components", {{{"type", "Settings"}, {"CameraSens", "Label"}, {"SensSlider", "Sens"}}}}})});
    Text* label = s.at("Label")->getComponent<Text>();
    Slider* slider = s.at("Sens")->getComponent<Slider>();
    // The values lie inside the slider's range of 0.1 to 10, so clamping does not alter them; 3.0
    // must lose its decimals.
    for (auto [value, shown] : {std::pair{2.5f, "2.5"}, {3.0f, "3"}, {0.1f, "0.1"}, {7.25f, "7.25"}}) {
        slider->setValue(value);
        s.h.frames(1);
        EXPECT_EQ(label->text, shown);
    }
}

TEST(MusicStarter, ThePlayerSwitchesTheMusicOn) {
    Scene s({obj("Music", {{"active", false}, {"components", {source("two", {{"loop", true}})}}}),
             obj("Zone", {{"components", {{{"type", "MusicStarter"}, {"Music", "Music"}}}}}),
             obj("Box"), obj("Player", {{"tag", "Player"}})});
    auto* starter = s.at("Zone")->getComponent<MusicStarter>();
    Collider* box = s.at("Box")->addComponent<Collider>();
    Collider* player = s.at("Player")->addComponent<Collider>();
    // The callback is called directly, so neither collider needs a shape or a physics step.
    starter->onTriggerEnter(*box);
    EXPECT_FALSE(s.at("Music")->activeSelf());
    starter->onTriggerEnter(*player);
    EXPECT_TRUE(s.at("Music")->activeSelf());
    EXPECT_TRUE(s.sourceAt("Music")->isPlaying());
    s.h.seconds(1);
    starter->onTriggerEnter(*player);
    EXPECT_GT(s.sourceAt("Music")->time(), 0.9f) << "entering again does not restart the music";
}

} // namespace
