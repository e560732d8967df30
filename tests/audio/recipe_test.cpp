/*
 * Checks what parseRecipes makes of JSON text: recipes for the clips it accepts and, beside them,
 * errors that name the file, the clip, the field and the reason. One test reads a full file value
 * by value, a table feeds one broken text per case, and the last test shows that an error in one
 * clip does not cost the others. No sound is rendered here.
 */
#include <gtest/gtest.h>

#include "engine/audio/recipe.h"

namespace vorgo {
namespace {

// body holds further fields without a leading comma. The clip is always named c, so the cases
// built from it expect that name in the error.
std::string oneClip(const std::string& body) { return R"({"clips":[{"name":"c",)" + body + "}]}"; }

TEST(RecipeParse, ReadsLayersSequenceAndEffects) {
    auto p = parseRecipes(R"({"clips":[
      {"name":"step","variants":3,"peak":0.5,"vary":{"pitch":0.1},
       "layers":[{"kind":"noise","color":"pink","duration":0.05,
                  "envelope":{"attack":0.001,"decay":0.1},
                  "filters":[{"type":"bandpass","freq":300,"q":3}]}],
       "effects":[{"type":"reverb","size":0.3,"mix":0.1}]},
      {"name":"tune","loop":true,"channels":2,
       "sequence":{"bpm":120,"stepsPerBeat":2,"steps":8,"tracks":[
         {"notes":"A4 - C5+E5@0.5 . | x . Bb3 .","instrument":{"kind":"fm","ratio":2}}]}}]})",
                          "t.json");
    // The streamed part runs only when the check fails, so errors[0] is not read from an empty
    // list.
    ASSERT_TRUE(p.errors.empty()) << p.errors[0].message();
    ASSERT_EQ(p.recipes.size(), 2u);
    const ClipRecipe& step = p.recipes[0];
    EXPECT_EQ(step.variants, 3);
    EXPECT_FLOAT_EQ(step.peak, 0.5f);
    ASSERT_EQ(step.layers.size(), 1u);
    EXPECT_EQ(step.layers[0].kind, Generator::Noise);
    EXPECT_EQ(step.layers[0].envelope.sustain, 0.0f) << "a decay without a sustain level falls to zero";
    EXPECT_EQ(step.layers[0].filters[0].type, FilterType::Bandpass);
    EXPECT_EQ(step.effects[0].type, EffectType::Reverb);

    const ClipRecipe& tune = p.recipes[1];
    ASSERT_TRUE(tune.sequence);
    // 8 steps at 2 per beat are 4 beats, and at 120 beats a minute these take 2 s.
    EXPECT_DOUBLE_EQ(tune.sequence->length(), 2.0);
    const auto& notes = tune.sequence->tracks[0].notes;
    // The pattern fills 8 steps with 4 notes: '-' lengthens the note before it, '.' is a rest, and
    // '|' takes no step.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].lengthSteps, 2);
    // Pitches count in semitones from A4, so C5 and E5 give 3 and 7, and Bb3, an octave down and
    // one up, gives -11.
    EXPECT_EQ(notes[0].semitones, std::vector<float>{0});
    EXPECT_EQ(notes[1].step, 2);
    EXPECT_EQ(notes[1].semitones, (std::vector<float>{3, 7}));
    EXPECT_FLOAT_EQ(notes[1].velocity, 0.5f);
    EXPECT_TRUE(notes[2].semitones.empty()) << "x is an unpitched hit";
    EXPECT_EQ(notes[3].semitones, std::vector<float>{-11});
    EXPECT_EQ(tune.sequence->tracks[0].patternSteps, 8);
}

// Where no clip name is known, clip is empty, and field, if there is one, is a path from the top
// of the file such as clips[0].name. Otherwise the path starts inside the clip, as in
// layers[0].kind.
struct BadCase {
    const char* what;
    std::string text;
    std::string clip, field, reason; // reason: a part of the message
};

class RecipeErrors : public testing::TestWithParam<BadCase> {};

TEST_P(RecipeErrors, NameFileClipFieldAndReason) {
    const BadCase& c = GetParam();
    auto p = parseRecipes(c.text, "content/audio/x.json");
    ASSERT_FALSE(p.errors.empty()) << c.what;
    // Only the first error is compared, so order matters: the misspelt duraton also leaves the
    // layer without a duration, yet the unknown field must come first.
    const RecipeError& e = p.errors[0];
    EXPECT_EQ(e.file, "content/audio/x.json");
    EXPECT_EQ(e.clip, c.clip);
    EXPECT_EQ(e.field, c.field);
    EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.message();
    EXPECT_NE(e.message().find(c.field), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecipeErrors,
    testing::Values(
        BadCase{"broken JSON", R"({"clips":[{"name":"c",}]})", "", "", "not valid JSON near byte"},
        BadCase{"no clip list", R"({"sounds":[]})", "", "clips", "list \"clips\""},
        BadCase{"nameless clip", R"({"clips":[{"peak":0.5}]})", "", "clips[0].name", "needs a name"},
        BadCase{"number out of range", oneClip(R"("peak":1.5,"layers":[{"kind":"noise","duration":1}])"), "c", "peak",
                "between 0.01 and 0.99"},
        BadCase{"wrong type", oneClip(R"("loop":"yes","length":1,"layers":[{"kind":"noise"}])"), "c", "loop",
                "true or false"},
        BadCase{"unknown generator", oneClip(R"("layers":[{"kind":"banjo","duration":1}])"), "c", "layers[0].kind",
                "must be one of"},
        BadCase{"typo in a field", oneClip(R"("layers":[{"kind":"noise","duraton":1}])"), "c",
                "layers[0].duraton", "unknown field"},
        BadCase{"nested filter", oneClip(R"("layers":[{"kind":"noise","duration":1,"filters":[{"type":"lowpass","freq":-5}]}])"),
                "c", "layers[0].filters[0].freq", "between 20 and 20000"},
        BadCase{"filter without freq", oneClip(R"("layers":[{"kind":"noise","duration":1,"filters":[{"type":"lowpass"}]}])"),
                "c", "layers[0].filters[0].freq", "missing"},
        BadCase{"nothing to play", oneClip(R"("peak":0.5)"), "c", "layers", "needs layers or a sequence"},
        BadCase{"loop without length", oneClip(R"("loop":true,"layers":[{"kind":"noise","duration":1}])"), "c", "length",
                "needs a length"},
        BadCase{"layer without duration", oneClip(R"("layers":[{"kind":"tone","freq":200}])"), "c",
                "layers[0].duration", "missing"},
        BadCase{"bad note", oneClip(R"("sequence":{"bpm":100,"steps":4,"tracks":[{"notes":"A4 H2","instrument":{"kind":"tone"}}]})"),
                "c", "sequence.tracks[0].notes", "'H2' is not a note"},
        BadCase{"hold after a rest", oneClip(R"("sequence":{"bpm":100,"steps":4,"tracks":[{"notes":". -","instrument":{"kind":"tone"}}]})"),
                "c", "sequence.tracks[0].notes", "'-' must follow a note"},
        BadCase{"bad velocity", oneClip(R"("sequence":{"bpm":100,"steps":4,"tracks":[{"notes":"x@2","instrument":{"kind":"tone"}}]})"),
                "c", "sequence.tracks[0].notes", "velocity"},
        BadCase{"formant gains", oneClip(R"("layers":[{"kind":"noise","duration":1,"filters":[{"type":"formant","freqs":[500,900],"gains":[1]}]}])"),
                "c", "layers[0].filters[0].gains", "as long as freqs"},
        BadCase{"duplicate name", R"({"clips":[{"name":"c","layers":[{"kind":"noise","duration":1}]},
                                             {"name":"c","layers":[{"kind":"noise","duration":1}]}]})",
                "c", "name", "same name"}),
    [](const testing::TestParamInfo<BadCase>& info) {
        std::string n = info.param.what;
        // gtest accepts only letters, digits and underscores in these names, so "broken JSON"
        // becomes broken_JSON. Names must also stay unique after this. The cast is needed because
        // isalnum is undefined for negative char values.
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(RecipeParse, KeepsTheGoodClipsOfAFileWithABadOne) {
    auto p = parseRecipes(R"({"clips":[{"name":"bad","layers":[{"kind":"noise","duration":-1}]},
                                       {"name":"good","layers":[{"kind":"noise","duration":0.1}]}]})",
                          "x.json");
    // A duration of -1 is refused, and reading goes on with the next clip. The bad one leaves no
    // empty entry, so good is at index 0.
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].clip, "bad");
    ASSERT_EQ(p.recipes.size(), 1u);
    EXPECT_EQ(p.recipes[0].name, "good");
}

} // namespace
} // namespace vorgo
