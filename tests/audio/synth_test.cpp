/*
 * Renders recipes to sample buffers and measures the result: length, peak, mean, names and
 * repeatability. The first group loads the game's recipe folder once into a shared ClipBank and
 * inspects the clips in it; the second passes small JSON texts through parseOne and synthesize;
 * the last drives ClipBank itself, both rendering at load and in deferred mode. Failures come back
 * as lists of RecipeError beside the clips that worked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/clip_bank.h"
#include "engine/audio/synth.h"

namespace vorgo {
namespace {

struct Figures {
    float peak = 0;
    double mean = 0;
    bool finite = true;
};

Figures figuresOf(const AudioClip& c) {
    Figures f;
    double sum = 0;
    for (float v : c.samples()) {
        // std::max keeps the old peak when v is NaN, so the peak alone would hide a broken sample;
        // this flag catches it.
        f.finite = f.finite && std::isfinite(v);
        f.peak = std::max(f.peak, std::fabs(v));
        sum += v;
    }
    f.mean = c.samples().empty() ? 0 : sum / double(c.samples().size());
    return f;
}

ClipRecipe parseOne(const std::string& text) {
    auto p = parseRecipes(text, "test.json");
    // EXPECT instead of ASSERT, because ASSERT returns without a value and this function has to
    // return a recipe. A failed parse therefore goes on with an empty one.
    EXPECT_TRUE(p.errors.empty()) << (p.errors.empty() ? "" : p.errors[0].message());
    EXPECT_EQ(p.recipes.size(), 1u);
    return p.recipes.empty() ? ClipRecipe{} : p.recipes[0];
}

// The game's own recipes: they all load, and every clip is clean.
class ContentClips : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the folder is loaded a single time. The
    // tests share the bank and must not change it. VORGO_CONTENT_DIR has to be a string literal,
    // as "/audio" is joined to it at compile time.
    static void SetUpTestSuite() {
        bank_ = new ClipBank;
        errors_ = new std::vector<RecipeError>(bank_->loadRecipeFolder(VORGO_CONTENT_DIR "/audio"));
    }
    static void TearDownTestSuite() {
        delete bank_;
        delete errors_;
    }
    static ClipBank* bank_;
    static std::vector<RecipeError>* errors_;
};
ClipBank* ContentClips::bank_ = nullptr;
std::vector<RecipeError>* ContentClips::errors_ = nullptr;

TEST_F(ContentClips, LoadWithoutErrors) {
    for (const auto& e : *errors_) ADD_FAILURE() << e.message();
    // Without this, an empty folder would let the loop over names() in the next test pass without
    // checking a clip.
    EXPECT_GT(bank_->size(), 20u);
}

TEST_F(ContentClips, AreFiniteAudibleBelowFullScaleAndWithoutDc) {
    for (const auto& name : bank_->names()) {
        const AudioClip& c = *bank_->find(name);
        Figures f = figuresOf(c);
        EXPECT_TRUE(f.finite) << name;
        EXPECT_LT(f.peak, 1.0f) << name;
        EXPECT_GT(f.peak, 0.05f) << name;
        EXPECT_LT(std::fabs(f.mean), 2e-3) << name;
        EXPECT_GT(c.length(), 0.02) << name;
        EXPECT_LT(c.length(), 40.0) << name;
    }
}

TEST_F(ContentClips, HoldWhatTheGameAsksFor) {
    for (const char* base : {"step_wood", "step_grass", "step_stone", "step_ground", "quack"})
        EXPECT_GE(bank_->variants(base).size(), 2u) << base << ": footsteps need at least two clips to alternate";
    for (const char* name : {"jump_wood", "jump_grass", "jump_stone", "jump_ground", "land_wood", "land_grass",
                             "land_stone", "land_ground", "alarm", "music_dusk", "music_fields", "music_chase",
                             "ui_click", "pickup", "door_open", "door_close", "splash", "throw", "hit_1"})
        EXPECT_NE(bank_->find(name), nullptr) << name;
    for (const char* loop : {"music_dusk", "music_fields"}) {
        ASSERT_NE(bank_->find(loop), nullptr);
        EXPECT_GT(bank_->find(loop)->length(), 8.0) << loop;
        EXPECT_EQ(bank_->find(loop)->channels(), 2) << loop;
    }
}

// A loop joins its start without a click: the step across the seam is no bigger than the
// steps inside the clip.
TEST_F(ContentClips, LoopsJoinWithoutAClick) {
    for (const char* name : {"music_dusk", "music_fields", "music_chase", "alarm"}) {
        const AudioClip* c = bank_->find(name);
        ASSERT_NE(c, nullptr) << name;
        size_t n = c->frames();
        for (int ch = 0; ch < c->channels(); ++ch) {
            // The clip's own largest step is the yardstick, taken per channel: a loud, sharp sound
            // may have a larger seam than a soft one.
            float biggest = 0;
            for (size_t i = 1; i < n; ++i) biggest = std::max(biggest, std::fabs(c->at(i, ch) - c->at(i - 1, ch)));
            float seam = std::fabs(c->at(0, ch) - c->at(n - 1, ch));
            EXPECT_LE(seam, biggest) << name;
        }
    }
}

TEST(Synth, LengthsFollowTheRecipe) {
    // The first case cuts a 1 s layer at 0.25 s. The last has 16 steps at 2 per beat, so 8 beats
    // at 120 a minute, or 4 s; the 3 s release must not make the loop longer.
    struct Case {
        const char* text;
        double seconds;
    } cases[] = {
        {R"({"clips":[{"name":"a","length":0.25,"layers":[{"kind":"noise","duration":1}]}]})", 0.25},
        {R"({"clips":[{"name":"a","loop":true,"length":1.5,"layers":[{"kind":"tone","freq":300}]}]})", 1.5},
        {R"({"clips":[{"name":"a","loop":true,"sequence":{"bpm":120,"stepsPerBeat":2,"steps":16,
            "tracks":[{"notes":"A3 - C4 -","instrument":{"kind":"pluck","envelope":{"release":3}}}]}}]})", 4.0},
    };
    for (const auto& c : cases) {
        SynthResult r = synthesize(parseOne(c.text));
        ASSERT_EQ(r.clips.size(), 1u) << c.text;
        EXPECT_EQ(r.clips[0]->frames(), size_t(std::llround(c.seconds * kMixRate))) << c.text;
    }
}

TEST(Synth, OneShotWithoutLengthEndsWhenTheSoundDies) {
    auto r = synthesize(parseOne(R"({"clips":[{"name":"a","layers":[{"kind":"noise","start":0.1,"duration":0.2,
        "envelope":{"attack":0.01,"release":0.05}}]}]})"));
    ASSERT_EQ(r.clips.size(), 1u);
    // Start 0.1, duration 0.2 and release 0.05 add up to 0.35 s.
    EXPECT_NEAR(r.clips[0]->length(), 0.35, 0.02);
}

TEST(Synth, PeakIsNormalised) {
    auto r = synthesize(parseOne(R"({"clips":[{"name":"a","peak":0.3,"layers":[{"kind":"tone","wave":"saw","freq":220,
        "duration":0.3,"gain":5}]}]})"));
    ASSERT_EQ(r.clips.size(), 1u);
    // The gain of 5 does not show in the end: the finished clip is scaled to the recipe's peak.
    EXPECT_NEAR(figuresOf(*r.clips[0]).peak, 0.3f, 1e-4f);
}

TEST(Synth, VariantsAreNamedAndDifferButRenderTheSameEachTime) {
    const char* text = R"({"clips":[{"name":"s","variants":3,"vary":{"pitch":0.1,"filter":0.1},
        "layers":[{"kind":"noise","duration":0.05,"filters":[{"type":"bandpass","freq":800}]}]}]})";
    auto a = synthesize(parseOne(text)), b = synthesize(parseOne(text));
    ASSERT_EQ(a.clips.size(), 3u);
    EXPECT_EQ(a.clips[0]->name(), "s_1");
    EXPECT_EQ(a.clips[2]->name(), "s_3");
    EXPECT_NE(a.clips[0]->samples(), a.clips[1]->samples());
    // Samples are compared exactly, so the noise and the variation may depend on the recipe and
    // the variant but not on the clock or on earlier renders.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(a.clips[i]->samples(), b.clips[i]->samples());
}

TEST(Synth, SilentRecipeIsAnErrorNotAClip) {
    // With gain 0 no scale factor can reach the wanted peak, so the recipe gives an error and no
    // clip.
    auto r = synthesize(parseOne(R"({"clips":[{"name":"quiet","layers":[{"kind":"noise","duration":0.1,"gain":0}]}]})"));
    EXPECT_TRUE(r.clips.empty());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].clip, "quiet");
}

TEST(ClipBank, ReportsBadFilesAndKeepsTheRest) {
    ClipBank bank;
    auto errors = bank.loadRecipeText(R"({"clips":[{"name":"ok","layers":[{"kind":"noise","duration":0.05}]},
                                                   {"name":"bad","peak":7,"layers":[{"kind":"noise","duration":0.05}]}]})",
                                      "mixed.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message(), "mixed.json: clip 'bad': field 'peak': must be between 0.01 and 0.99, got 7");
    EXPECT_NE(bank.find("ok"), nullptr);
    EXPECT_EQ(bank.find("bad"), nullptr);

    // Names are unique across files, so the bank has to remember which file defined a name in
    // order to report it here.
    auto again = bank.loadRecipeText(R"({"clips":[{"name":"ok","layers":[{"kind":"noise","duration":0.05}]}]})", "other.json");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].reason.find("already defined in mixed.json"), std::string::npos);

    EXPECT_FALSE(bank.loadRecipeFolder("/nonexistent/folder").empty());
}

TEST(ClipBank, DeferredRecipesRenderWhenFirstAskedFor) {
    const char* text = R"({"clips":[{"name":"step","variants":2,"layers":[{"kind":"noise","duration":0.05}]},
                                    {"name":"hum","length":0.5,"layers":[{"kind":"tone","freq":110}]},
                                    {"name":"quiet","layers":[{"kind":"noise","duration":0.1,"gain":0}]}]})";
    // Both banks get the same text. now renders it while loading and so reports the silent clip at
    // once; later is switched to deferred before loading and reports nothing until a clip is asked
    // for.
    ClipBank now, later;
    later.setDeferred(true);
    ASSERT_TRUE(now.loadRecipeText(text, "a.json").size() == 1u) << "the silent one";
    ASSERT_TRUE(later.loadRecipeText(text, "a.json").empty()) << "nothing rendered yet";
    // Names, numbered variants included, are known before rendering, because the recipe gives
    // their count. They come in alphabetical order.
    EXPECT_EQ(later.names(), (std::vector<std::string>{"hum", "quiet", "step_1", "step_2"}));

    const AudioClip* hum = later.find("hum");
    ASSERT_TRUE(hum);
    EXPECT_NEAR(hum->length(), 0.5, 1e-3);
    EXPECT_EQ(hum->samples(), now.find("hum")->samples()) << "the same sound either way";
    EXPECT_EQ(later.variants("step").size(), 2u);
    EXPECT_TRUE(later.takeRenderErrors().empty());

    // find renders here, gets silence and returns null; the reason waits in takeRenderErrors.
    EXPECT_EQ(later.find("quiet"), nullptr);
    auto errors = later.takeRenderErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].clip, "quiet");

    auto again = later.loadRecipeText(R"({"clips":[{"name":"hum","layers":[{"kind":"noise","duration":0.05}]}]})", "b.json");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].reason.find("already defined in a.json"), std::string::npos);
}

} // namespace
} // namespace vorgo
