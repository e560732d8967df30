// Sound recipes: the short parameter sets in content/audio/*.json from which clips are
// synthesized at load. Parsing checks every field and reports problems as values; the
// format itself is described in engine/audio/README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorgo {

struct RecipeError {
    std::string file;
    std::string clip;  // empty when the problem is outside any clip
    std::string field; // path inside the clip, e.g. "layers[1].filters[0].freq"
    std::string reason;
    std::string message() const; // "file: clip 'x': field 'y': reason"
};

// Gate-driven envelope: linear attack, hold, exponential decay towards sustain while the gate
// is open, exponential release after it. Decay and release are times to fall by 60 dB.
struct Envelope {
    float attack = 0.002f, hold = 0, decay = 0, sustain = 1, release = 0.01f;
};

enum class FilterType { Lowpass, Highpass, Bandpass, Formant };

struct FilterSpec {
    FilterType type = FilterType::Lowpass;
    float freq = 1000;
    float freqEnd = 0;              // > 0: exponential sweep from freq over the sound's length
    float q = 0.707f;
    std::vector<float> freqs, gains; // formant: parallel band-passes
};

enum class Generator { Tone, Fm, Pluck, Noise, Crackle };
enum class Wave { Sine, Triangle, Saw, Square, Pulse };
enum class NoiseColor { White, Pink, Brown };

struct LayerSpec {
    Generator kind = Generator::Tone;
    float start = 0;
    std::optional<float> duration; // gate length; defaults to the clip's length
    float gain = 1, pan = 0;
    Envelope envelope;
    std::vector<FilterSpec> filters;
    // Pitched generators.
    float freq = 440, freqEnd = 0, glide = 0; // glide 0: sweep over the whole gate
    float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    // Tone.
    Wave wave = Wave::Sine;
    float duty = 0.5f;
    int voices = 1;
    float detune = 0; // cents between the outermost unison voices
    // FM: modulator at freq * ratio, index sweeping to indexEnd over the gate.
    float ratio = 1, index = 1, indexEnd = -1;
    // Pluck (plucked string): ring time to -60 dB and brightness 0..1.
    float ring = 1, brightness = 0.5f;
    // Noise and crackle.
    NoiseColor color = NoiseColor::White;
    float density = 40, grain = 0.004f; // crackle: grains per second, grain decay
};

struct NoteEvent {
    int step = 0;          // in the track's own steps
    int lengthSteps = 1;   // held with "-"
    std::vector<float> semitones; // relative to A4; empty: unpitched hit ("x")
    float velocity = 1;
};

struct TrackSpec {
    std::string name;
    LayerSpec instrument;
    std::vector<NoteEvent> notes;
    int patternSteps = 0;   // length of the written pattern; it repeats to fill the loop
    int stepsPerBeat = 0;   // 0: the sequence's
    float gain = 1, pan = 0, transpose = 0, humanize = 0;
};

struct SequenceSpec {
    float bpm = 100;
    int stepsPerBeat = 4;
    int steps = 16; // loop length in the sequence's steps
    std::vector<TrackSpec> tracks;
    double length() const { return steps * 60.0 / (bpm * stepsPerBeat); }
};

enum class EffectType { Filter, Reverb, Delay, Drive, Tremolo };

struct EffectSpec {
    EffectType type = EffectType::Filter;
    FilterSpec filter;
    float size = 0.5f, damp = 0.5f, mix = 0.2f; // reverb (mix also delay)
    float time = 0.25f, feedback = 0.3f;         // delay
    float amount = 1;                            // drive
    float rate = 5, depth = 0.5f;                // tremolo
};

struct Variation {
    float pitch = 0, filter = 0, gain = 0, start = 0; // relative spreads; start in seconds
};

struct ClipRecipe {
    std::string file, name;
    int channels = 1;
    bool loop = false;
    std::optional<float> length; // seconds; loops with a sequence take the sequence's
    float peak = 0.8f;           // normalised peak
    int variants = 1;            // > 1: clips name_1 .. name_N
    Variation vary;
    uint32_t seed = 0;
    std::vector<LayerSpec> layers;
    std::optional<SequenceSpec> sequence;
    std::vector<EffectSpec> effects;
    // The clip's JSON as parsed, in one canonical form: what the clip cache keys on.
    // Empty for recipes made in code, which are never cached.
    std::string source;
};

struct RecipeParse {
    std::vector<ClipRecipe> recipes; // only the recipes without errors
    std::vector<RecipeError> errors;
};

// `text` is the JSON file's content, `file` names it in errors.
RecipeParse parseRecipes(const std::string& text, const std::string& file);

} // namespace vorgo
