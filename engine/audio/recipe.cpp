/*
 * Turns the JSON text of a recipe file into ClipRecipe values and collects problems as RecipeError
 * entries. parseRecipes() parses the text and hands each entry of "clips" to readClip(), which
 * passes a Reader down through the functions for layers, filters, sequences and effects. Nested
 * Readers write to one shared error list and add their error counts to their parent's, so one
 * reported field deep inside a clip drops that clip while the others can still load. An absent
 * optional field leaves the default from its struct. The field that picks a kind is read before
 * the fields that depend on it.
 */
#include "engine/audio/recipe.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vorgo {

using Json = nlohmann::json;

// Empty parts are skipped, so a syntax error, which has neither a clip nor a field, reads "file:
// reason".
std::string RecipeError::message() const {
    std::string m = file;
    if (!clip.empty()) m += ": clip '" + clip + "'";
    if (!field.empty()) m += ": field '" + field + "'";
    return m + ": " + reason;
}

namespace {

// Finds where a JSON text breaks, without exceptions: the SAX interface reports the position.
struct SyntaxProbe : nlohmann::json_sax<Json> {
    // Stays empty unless the parser calls parse_error(); parseRecipes() then falls back to a
    // general text.
    std::string error;
    // The handlers for values and brackets return true so that parsing goes on until the text
    // breaks; false would end it there.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Called by the parser where the text stops being JSON. The position counts bytes from the
    // start of the text, not lines.
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception&) override {
        error = "not valid JSON near byte " + std::to_string(position) + " (at '" + token + "')";
        return false;
    }
};

// Quotes a value in an error message as JSON, held to 40 bytes: a dump of 41 becomes its first 37
// and three dots.
std::string describe(const Json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Reads the fields of one JSON object, records what it used, and reports errors with the
// field's path; fields it was never asked for are reported as unknown (typos).
class Reader {
public:
    // Holds references to obj and errors, so both must outlive the Reader. In parseRecipes() the
    // parsed document and the result do.
    Reader(const Json& obj, std::string path, std::string file, std::string clip,
           std::vector<RecipeError>& errors)
        : obj_(obj), path_(std::move(path)), file_(std::move(file)), clip_(std::move(clip)),
          errors_(errors) {}

    // The clip's own Reader has an empty path, so its fields stand bare, like "peak"; the Reader
    // made for "vary" gives "vary.pitch".
    std::string path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    void error(const std::string& key, const std::string& reason) {
        errors_.push_back({file_, clip_, path(key), reason});
        ++count_;
    }
    int errorCount() const { return count_; }
    const std::string& file() const { return file_; }
    const std::string& clip() const { return clip_; }
    std::vector<RecipeError>& errors() { return errors_; }

    // Asking marks the key as known whether or not its value turns out valid, so finish() does not
    // report a bad field a second time as unknown. The result points into the document and is
    // nullptr when the key is absent. has() looks without marking.
    const Json* get(const std::string& key) {
        used_.insert(key);
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }
    bool has(const std::string& key) const { return obj_.contains(key); }

    // When the field is absent or wrong, out keeps what it held before, which is how the struct
    // defaults survive. The range is checked on the double, before the value is narrowed to float.
    void number(const std::string& key, float& out, float lo, float hi, bool required = false) {
        const Json* j = get(key);
        if (!j) {
            if (required) error(key, "missing");
            return;
        }
        if (!j->is_number()) return error(key, "must be a number, got " + describe(*j));
        double v = j->get<double>();
        if (!(v >= lo && v <= hi)) {
            std::ostringstream s;
            s << "must be between " << lo << " and " << hi << ", got " << v;
            return error(key, s.str());
        }
        out = float(v);
    }
    void optionalNumber(const std::string& key, std::optional<float>& out, float lo, float hi) {
        if (!has(key)) return (void)get(key);
        float v = 0;
        // number() returns nothing, so the error count tells whether it accepted the value. A
        // duration of 700 against a limit of 600 raises the count, and out stays empty.
        int before = count_;
        number(key, v, lo, hi);
        if (count_ == before) out = v;
    }
    void integer(const std::string& key, int& out, int lo, int hi, bool required = false) {
        const Json* j = get(key);
        if (!j) {
            if (required) error(key, "missing");
            return;
        }
        // A value written as 4.0 is a floating-point number in JSON terms and is refused here,
        // even though it is whole.
        if (!j->is_number_integer()) return error(key, "must be a whole number, got " + describe(*j));
        // Read wider than int so that 5000000000 reaches the range check as itself instead of
        // being narrowed to some other number first.
        long long v = j->get<long long>();
        if (v < lo || v > hi)
            return error(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi) +
                                  ", got " + std::to_string(v));
        out = int(v);
    }
    void boolean(const std::string& key, bool& out) {
        const Json* j = get(key);
        if (!j) return;
        if (!j->is_boolean()) return error(key, "must be true or false, got " + describe(*j));
        out = j->get<bool>();
    }
    template <class E>
    void choice(const std::string& key, E& out, const std::map<std::string, E>& names, bool required = false) {
        const Json* j = get(key);
        if (!j) {
            if (required) error(key, "missing");
            return;
        }
        std::string list;
        // The accepted names come from the map itself, so a name added there also appears in the
        // message, in alphabetical order.
        for (auto& [n, v] : names) list += (list.empty() ? "" : ", ") + n;
        if (!j->is_string()) return error(key, "must be one of " + list + ", got " + describe(*j));
        auto it = names.find(j->get<std::string>());
        if (it == names.end()) return error(key, "must be one of " + list + ", got " + describe(*j));
        out = it->second;
    }
    // Array of objects: calls f(Reader&) for each element.
    template <class F>
    void objects(const std::string& key, F&& f) {
        const Json* j = get(key);
        if (!j) return;
        if (!j->is_array()) return error(key, "must be a list");
        for (size_t i = 0; i < j->size(); ++i) {
            std::string p = path(key) + "[" + std::to_string(i) + "]";
            const Json& e = (*j)[i];
            if (!e.is_object()) {
                // p is already the full path, such as "layers[1]"; error() would put the Reader's
                // own path in front of it again.
                errors_.push_back({file_, clip_, p, "must be an object"});
                ++count_;
                continue;
            }
            // The element gets its own Reader with its own set of used keys. Its path carries on
            // from p, which gives names like "layers[1].filters[0].freq".
            Reader r(e, p, file_, clip_, errors_);
            f(r);
            r.finish();
            // Without this the parent's count would miss errors inside the element, and readClip()
            // would accept a clip that has some.
            count_ += r.count_;
        }
    }
    template <class F>
    void object(const std::string& key, F&& f, bool required = false) {
        const Json* j = get(key);
        if (!j) {
            if (required) error(key, "missing");
            return;
        }
        if (!j->is_object()) return error(key, "must be an object");
        Reader r(*j, path(key), file_, clip_, errors_);
        f(r);
        r.finish();
        count_ += r.count_;
    }
    // Call this after the last read of the object, since a key not asked for by then counts as
    // unknown. objects() and object() do so for nested Readers; readClip() does it for the clip.
    void finish() {
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!used_.count(it.key())) error(it.key(), "unknown field");
    }

private:
    const Json& obj_;
    std::string path_, file_, clip_;
    std::vector<RecipeError>& errors_;
    std::set<std::string> used_;
    int count_ = 0;
};

const std::map<std::string, FilterType> kFilterTypes = {
    {"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass},
    {"bandpass", FilterType::Bandpass}, {"formant", FilterType::Formant}};

// Filters in a layer read their type here. An effect passes typeRequired as false and must have
// set f.type already, because the type decides between a single "freq" and the lists "freqs" and
// "gains".
void readFilter(Reader& r, FilterSpec& f, bool typeRequired = true) {
    if (typeRequired) r.choice("type", f.type, kFilterTypes, true);
    r.number("q", f.q, 0.1f, 40);
    r.number("freqEnd", f.freqEnd, 20, 20000);
    if (f.type != FilterType::Formant) {
        r.number("freq", f.freq, 20, 20000, true);
        return;
    }
    const Json* freqs = r.get("freqs");
    // Fetched before freqs is checked, so that a bad freqs does not also make gains show up as an
    // unknown field.
    const Json* gains = r.get("gains");
    if (!freqs || !freqs->is_array() || freqs->empty()) return r.error("freqs", "a formant needs a list of frequencies");
    for (auto& v : *freqs) {
        if (!v.is_number() || v.get<double>() < 20 || v.get<double>() > 20000)
            return r.error("freqs", "every entry must be a number between 20 and 20000, got " + describe(v));
        f.freqs.push_back(v.get<float>());
    }
    if (gains) {
        // gains pairs with freqs by position, so the lengths must match.
        if (!gains->is_array() || gains->size() != freqs->size())
            return r.error("gains", "must be a list as long as freqs");
        for (auto& v : *gains) {
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 4)
                return r.error("gains", "every entry must be a number between 0 and 4, got " + describe(v));
            f.gains.push_back(v.get<float>());
        }
    } else {
        // Left out, gains becomes one 1.0 for each frequency: freqs of 700 and 1200 give gains of
        // 1 and 1.
        f.gains.assign(f.freqs.size(), 1.0f);
    }
}

void readEnvelope(Reader& r, Envelope& e) {
    r.number("attack", e.attack, 0, 30);
    r.number("hold", e.hold, 0, 30);
    r.number("decay", e.decay, 0, 60);
    // Has to come before "sustain" is read, so that a written level still wins: decay 0.5 alone
    // ends at 0, decay 0.5 with sustain 0.3 settles at 0.3.
    if (e.decay > 0) e.sustain = 0; // a decay without a sustain level falls away
    r.number("sustain", e.sustain, 0, 1);
    r.number("release", e.release, 0, 30);
}

const std::map<std::string, Generator> kGenerators = {
    {"tone", Generator::Tone}, {"fm", Generator::Fm}, {"pluck", Generator::Pluck},
    {"noise", Generator::Noise}, {"crackle", Generator::Crackle}};

// Reads a sound layer; an instrument is the same without start and duration.
void readLayer(Reader& r, LayerSpec& l, bool instrument) {
    // Read first because the kind selects the fields asked for below. If it is missing or wrong,
    // the error is recorded and l.kind keeps its default, Tone.
    r.choice("kind", l.kind, kGenerators, true);
    if (!instrument) {
        r.number("start", l.start, 0, 600);
        r.optionalNumber("duration", l.duration, 0.0005f, 600);
    }
    r.number("gain", l.gain, 0, 8);
    r.number("pan", l.pan, -1, 1);
    r.object("envelope", [&](Reader& e) { readEnvelope(e, l.envelope); });
    r.objects("filters", [&](Reader& f) {
        // The new filter is filled in place. The reference from back() is used only within this
        // call, so later growth of the vector cannot leave it dangling.
        l.filters.emplace_back();
        readFilter(f, l.filters.back());
    });
    bool pitched = l.kind == Generator::Tone || l.kind == Generator::Fm || l.kind == Generator::Pluck;
    if (pitched) {
        // A layer must state its pitch, while an instrument may leave it out because its notes
        // carry pitches of their own.
        r.number("freq", l.freq, 10, 20000, !instrument);
        r.number("freqEnd", l.freqEnd, 10, 20000);
        r.number("glide", l.glide, 0, 600);
        r.number("vibratoRate", l.vibratoRate, 0, 50);
        r.number("vibratoDepth", l.vibratoDepth, 0, 24);
    }
    // Only the chosen generator's fields are asked for, so "duty" on a noise layer is reported as
    // unknown by finish().
    switch (l.kind) {
    case Generator::Tone:
        r.choice("wave", l.wave, std::map<std::string, Wave>{{"sine", Wave::Sine}, {"triangle", Wave::Triangle},
                                                             {"saw", Wave::Saw}, {"square", Wave::Square},
                                                             {"pulse", Wave::Pulse}});
        r.number("duty", l.duty, 0.02f, 0.98f);
        r.integer("voices", l.voices, 1, 8);
        r.number("detune", l.detune, 0, 200);
        break;
    case Generator::Fm:
        r.number("ratio", l.ratio, 0.01f, 32);
        r.number("index", l.index, 0, 50);
        r.number("indexEnd", l.indexEnd, 0, 50);
        break;
    case Generator::Pluck:
        r.number("ring", l.ring, 0.01f, 30);
        r.number("brightness", l.brightness, 0, 1);
        break;
    case Generator::Noise:
        r.choice("color", l.color, std::map<std::string, NoiseColor>{
                                       {"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
        break;
    case Generator::Crackle:
        r.number("density", l.density, 0.1f, 20000);
        r.number("grain", l.grain, 0.0002f, 1);
        break;
    }
}

// Offsets within the octave of A4. Octave numbers change at C, so C to G lie below A and only B
// lies above it. 100 marks a letter that is not a note, well away from the real offsets.
int noteOffset(char letter) {
    switch (letter) {
    case 'C': return -9;
    case 'D': return -7;
    case 'E': return -5;
    case 'F': return -4;
    case 'G': return -2;
    case 'A': return 0;
    case 'B': return 2;
    default: return 100;
    }
}

// "A4", "C#3", "Bb2": semitones from A4.
std::optional<float> parseNote(const std::string& s) {
    if (s.size() < 2) return std::nullopt;
    int semis = noteOffset(s[0]);
    if (semis == 100) return std::nullopt;
    size_t i = 1;
    if (s[i] == '#') semis += 1, ++i;
    else if (s[i] == 'b') semis -= 1, ++i;
    // Exactly one octave digit must be left after the letter and the optional accidental, so "A#",
    // "A10" and "A9" are refused.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return std::nullopt;
    // "C#3" gives -9 + 1 + (3 - 4) * 12 = -20, and "Bb2" gives 2 - 1 - 24 = -23.
    return float(semis + (s[i] - '4') * 12);
}

// The pattern language: tokens split by spaces; "." rest, "-" hold the previous note,
// "x" an unpitched hit, "A3" a note, "A3+C4+E4" a chord, "|" a bar line (ignored);
// a note or hit may end in "@0.6" for its velocity.
void readNotes(Reader& r, TrackSpec& t) {
    const Json* j = r.get("notes");
    if (!j) return r.error("notes", "missing");
    std::string text;
    if (j->is_string()) {
        text = j->get<std::string>();
    } else if (j->is_array()) {
        for (auto& bar : *j) {
            if (!bar.is_string()) return r.error("notes", "must be a text or a list of texts");
            // The space keeps the last token of one text apart from the first token of the next.
            text += bar.get<std::string>() + " ";
        }
    } else {
        return r.error("notes", "must be a text or a list of texts");
    }
    std::istringstream in(text);
    std::string tok;
    int step = 0;
    // The note that "-" would lengthen; nullptr at the start and after a rest. It points into
    // t.notes, which may move when it grows, so it is set again after each push_back.
    NoteEvent* last = nullptr;
    while (in >> tok) {
        // A bar line takes no step and leaves last alone, so a note can be held across it. The
        // token numbers in errors count steps and therefore leave bar lines out.
        if (tok == "|") continue;
        std::string where = "token " + std::to_string(step + 1) + " '" + tok + "'";
        if (tok == ".") {
            last = nullptr;
        } else if (tok == "-") {
            if (!last) return r.error("notes", where + ": '-' must follow a note");
            // The hold also takes up a step of its own: "A4 - . x" has a note of length 2 at step
            // 0, a rest at step 2 and a hit at step 3, four steps in all.
            last->lengthSteps++;
        } else {
            NoteEvent e;
            e.step = step;
            std::string body = tok;
            size_t at = tok.find('@');
            if (at != std::string::npos) {
                body = tok.substr(0, at);
                char* end = nullptr;
                std::string v = tok.substr(at + 1);
                e.velocity = std::strtof(v.c_str(), &end);
                // *end is not zero when text follows the number, as in "0.6z". The range test is
                // negated so that a NaN, which strtof accepts as "nan", fails it too.
                if (v.empty() || *end || !(e.velocity >= 0 && e.velocity <= 1))
                    return r.error("notes", where + ": velocity must be between 0 and 1");
            }
            // A hit keeps semitones empty, which is what marks it as unpitched. Any other body
            // must therefore yield at least one note, and "@0.5" alone ends as an empty chord.
            if (body != "x") {
                std::istringstream chord(body);
                std::string n;
                while (std::getline(chord, n, '+')) {
                    auto semis = parseNote(n);
                    if (!semis) return r.error("notes", where + ": '" + n + "' is not a note like A4, C#3 or Bb2");
                    e.semitones.push_back(*semis);
                }
                if (e.semitones.empty()) return r.error("notes", where + ": empty chord");
            }
            t.notes.push_back(e);
            last = &t.notes.back();
        }
        ++step;
    }
    if (step == 0) return r.error("notes", "the pattern is empty");
    // The length as written, including rests and holds. It is not compared with the sequence's
    // steps, since the pattern repeats.
    t.patternSteps = step;
}

void readSequence(Reader& r, SequenceSpec& s) {
    // Tempo, steps per beat and steps together fix the loop's length: 120, 4 and 16 give 16 * 60 /
    // (120 * 4) = 2 seconds.
    r.number("bpm", s.bpm, 20, 400, true);
    r.integer("stepsPerBeat", s.stepsPerBeat, 1, 16);
    r.integer("steps", s.steps, 1, 4096, true);
    r.objects("tracks", [&](Reader& t) {
        s.tracks.emplace_back();
        TrackSpec& track = s.tracks.back();
        if (const Json* n = t.get("name"); n && n->is_string()) track.name = n->get<std::string>();
        t.number("gain", track.gain, 0, 8);
        t.number("pan", track.pan, -1, 1);
        t.number("transpose", track.transpose, -48, 48);
        t.number("humanize", track.humanize, 0, 0.1f);
        // Left out, this stays 0 and the track uses the sequence's value. A written 0 is out of
        // range.
        t.integer("stepsPerBeat", track.stepsPerBeat, 1, 32);
        readNotes(t, track);
        t.object("instrument", [&](Reader& i) { readLayer(i, track.instrument, true); }, true);
    });
    if (s.tracks.empty()) r.error("tracks", "a sequence needs at least one track");
}

// Four names share EffectType::Filter, so e.type alone cannot tell a lowpass from a formant;
// readEffect() looks the name up again in kFilterTypes. A new filter name has to be added to both
// maps.
const std::map<std::string, EffectType> kEffects = {
    {"lowpass", EffectType::Filter}, {"highpass", EffectType::Filter}, {"bandpass", EffectType::Filter},
    {"formant", EffectType::Filter}, {"reverb", EffectType::Reverb}, {"delay", EffectType::Delay},
    {"drive", EffectType::Drive}, {"tremolo", EffectType::Tremolo}};

void readEffect(Reader& r, EffectSpec& e) {
    r.choice("type", e.type, kEffects, true);
    switch (e.type) {
    case EffectType::Filter:
        if (const Json* t = r.get("type"); t && t->is_string()) e.filter.type = kFilterTypes.at(t->get<std::string>());
        readFilter(r, e.filter, false);
        break;
    case EffectType::Reverb:
        r.number("size", e.size, 0, 1);
        r.number("damp", e.damp, 0, 1);
        r.number("mix", e.mix, 0, 1);
        break;
    case EffectType::Delay:
        r.number("time", e.time, 0.001f, 4, true);
        r.number("feedback", e.feedback, 0, 0.95f);
        r.number("mix", e.mix, 0, 1);
        break;
    case EffectType::Drive: r.number("amount", e.amount, 0, 50); break;
    case EffectType::Tremolo:
        r.number("rate", e.rate, 0.01f, 50, true);
        r.number("depth", e.depth, 0, 1);
        break;
    }
}

// 32-bit FNV-1a, with the multiplication wrapping in uint32_t. Unlike std::hash, it gives a name
// the same value on every platform. The bytes are taken as unsigned char so that non-ASCII letters
// do not depend on the sign of char.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

std::optional<ClipRecipe> readClip(const Json& j, size_t index, const std::string& file,
                                   std::vector<RecipeError>& errors) {
    std::string where = "clips[" + std::to_string(index) + "]";
    if (!j.is_object()) {
        errors.push_back({file, "", where, "must be an object"});
        return std::nullopt;
    }
    auto name = j.find("name");
    // Checked before the Reader is made, because the Reader puts the clip's name into its errors.
    // Problems up to here are located by index instead, as in "clips[2].name".
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        errors.push_back({file, "", where + ".name", "every clip needs a name"});
        return std::nullopt;
    }
    ClipRecipe c;
    c.file = file;
    c.name = name->get<std::string>();
    // The default seed follows from the name, so renaming a clip changes it unless the recipe
    // states a "seed".
    c.seed = hashName(c.name);
    Reader r(j, "", file, c.name, errors);
    // The name was taken from j directly; asking for it here only marks it as known to finish().
    r.get("name");
    r.integer("channels", c.channels, 1, 2);
    r.boolean("loop", c.loop);
    r.optionalNumber("length", c.length, 0.001f, 600);
    r.number("peak", c.peak, 0.01f, 0.99f);
    r.integer("variants", c.variants, 1, 32);
    int seed = 0;
    if (r.has("seed")) {
        r.integer("seed", seed, 0, 1 << 30);
        c.seed = uint32_t(seed);
    }
    r.object("vary", [&](Reader& v) {
        v.number("pitch", c.vary.pitch, 0, 0.9f);
        v.number("filter", c.vary.filter, 0, 0.9f);
        v.number("gain", c.vary.gain, 0, 0.9f);
        v.number("start", c.vary.start, 0, 1);
    });
    r.objects("layers", [&](Reader& l) {
        c.layers.emplace_back();
        readLayer(l, c.layers.back(), false);
    });
    r.object("sequence", [&](Reader& s) {
        c.sequence.emplace();
        readSequence(s, *c.sequence);
    });
    r.objects("effects", [&](Reader& e) {
        c.effects.emplace_back();
        readEffect(e, c.effects.back());
    });
    r.finish();
    // The checks below look at how fields fit together and make sense only once each field has
    // been read without error.
    if (r.errorCount() > 0) return std::nullopt;

    // nlohmann's default object type sorts its keys, so spacing and the order of fields in the
    // file do not change this text, while a changed value does.
    c.source = j.dump();
    if (c.layers.empty() && !c.sequence) {
        r.error("layers", "a clip needs layers or a sequence");
        return std::nullopt;
    }
    // A loop needs a length from somewhere: its own "length" or, failing that, the sequence's.
    if (c.loop && !c.length && !c.sequence) {
        r.error("length", "a loop without a sequence needs a length");
        return std::nullopt;
    }
    bool lengthKnown = c.length || c.sequence;
    // The index matches the one in the JSON list, because an element that was not an object would
    // already have ended the read above.
    for (size_t i = 0; i < c.layers.size(); ++i) {
        if (!c.layers[i].duration && !lengthKnown) {
            r.error("layers[" + std::to_string(i) + "].duration", "missing (the clip has no length to default to)");
            return std::nullopt;
        }
    }
    return c;
}

} // namespace

RecipeParse parseRecipes(const std::string& text, const std::string& file) {
    RecipeParse out;
    // Called without a callback and with exceptions off: broken text gives a discarded value
    // instead of a throw. That value does not say where the text broke, so the failure path parses
    // again with the probe.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        SyntaxProbe probe;
        Json::sax_parse(text, &probe);
        out.errors.push_back({file, "", "", probe.error.empty() ? "not valid JSON" : probe.error});
        return out;
    }
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        out.errors.push_back({file, "", "clips", "the file must be an object with a list \"clips\""});
        return out;
    }
    // "comment" may hold any value here at the top level. These errors do not stop the clips from
    // being read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "clips" && it.key() != "comment")
            out.errors.push_back({file, "", it.key(), "unknown field"});
    std::set<std::string> names;
    const Json& clips = doc["clips"];
    for (size_t i = 0; i < clips.size(); ++i) {
        auto c = readClip(clips[i], i, file, out.errors);
        if (!c) continue;
        // The first clip to use a name keeps it and later ones are reported and left out. Clips
        // that failed in readClip() never get here and so do not claim their name.
        if (!names.insert(c->name).second) {
            out.errors.push_back({file, c->name, "name", "another clip in this file has the same name"});
            continue;
        }
        out.recipes.push_back(std::move(*c));
    }
    return out;
}

} // namespace vorgo
