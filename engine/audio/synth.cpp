/*
 * Turns a sound recipe into finished clips, one per variant. Each variant adds its layers, then
 * its sequence, into one growing buffer; both go through addVoice(), which generates a mono voice,
 * shapes it and pans it in. Effects, DC removal and trimming or loop wrapping follow on the whole
 * buffer, and scaling to the peak comes last. Random numbers come from generators seeded by the
 * recipe and passed down by hand, so the order in which they are drawn is part of the result.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/audio/dsp.h"

namespace vorgo {
namespace {

using dsp::Biquad;
using dsp::kTwoPi;
using dsp::Rng;

constexpr double kRate = kMixRate;
constexpr double kLn1000 = 6.907755; // -60 dB as a natural log

// Interleaved buffer of one or two channels.
struct Buffer {
    int channels = 1;
    std::vector<float> data;
    size_t frames() const { return data.size() / channels; }
    void ensureFrames(size_t n) {
        if (frames() < n) data.resize(n * channels, 0.0f);
    }
};

// Per-variant scaling of a layer.
struct Jitter {
    float pitch = 1, filter = 1, gain = 1, start = 0;
};

// Envelope stepped one sample at a time; decays and releases by a constant factor per
// sample, which is the exponential curve without an exp() per sample.
class EnvelopeState {
public:
    // Only a reference to the spec is kept, so the spec has to outlive this object. Each factor
    // spreads a fall to 1/1000 over its time: for 1000 samples it is exp(-0.0069), about 0.9931.
    EnvelopeState(const Envelope& e, double gate)
        : e_(e), attackEnd_(size_t(e.attack * kRate)), decayStart_(size_t((e.attack + e.hold) * kRate)),
          gateEnd_(size_t(gate * kRate)),
          decayK_(e.decay > 0 ? std::exp(-kLn1000 / (e.decay * kRate)) : 0.0),
          releaseK_(e.release > 0 ? std::exp(-kLn1000 / (e.release * kRate)) : 0.0) {}
    float next() {
        size_t i = i_++;
        // The gate is tested first, so a note let go during its attack or decay releases from the
        // level it had reached.
        if (i >= gateEnd_) {
            level_ *= i == gateEnd_ && e_.release <= 0 ? 0.0 : releaseK_;
        } else if (i < attackEnd_) {
            level_ = double(i) / double(attackEnd_);
        } else if (i < decayStart_) {
            level_ = 1;
        } else if (e_.decay <= 0) {
            level_ = e_.sustain;
        } else {
            // Only the part above sustain decays: with sustain 0.4 it starts at 0.6, giving level
            // 1, and is down to 0.0006 after the decay time.
            excess_ = i == decayStart_ ? 1.0 - e_.sustain : excess_ * decayK_;
            level_ = e_.sustain + excess_;
        }
        return float(level_);
    }

private:
    const Envelope& e_;
    size_t attackEnd_, decayStart_, gateEnd_;
    double decayK_, releaseK_;
    size_t i_ = 0;
    double level_ = 0, excess_ = 0;
};

double voiceLength(const LayerSpec& l, double gate) { return gate + l.envelope.release; }

// Raw generator output for one voice, before envelope and filters.
void generate(const LayerSpec& l, double f0, double f1, double gate, Rng& rng, std::vector<float>& out) {
    size_t n = out.size();
    // Without a glide time the sweep spans the gate, at least 1 ms so the division below stays
    // finite. Equal ratios per sample mean that 400 to 100 Hz passes 200 Hz halfway.
    double glide = l.glide > 0 ? l.glide : std::max(gate, 1e-3);
    // Called once per sample in order: sweeps by a constant factor per sample.
    double sweep = f0, sweepK = f1 > 0 ? std::pow(f1 / f0, 1.0 / (glide * kRate)) : 1.0;
    size_t sweepEnd = size_t(glide * kRate), sample = 0;
    bool vibrato = l.vibratoDepth > 0 && l.vibratoRate > 0;
    auto freqAt = [&](double t) {
        double f = sweep;
        if (sample++ < sweepEnd) sweep *= sweepK;
        if (vibrato) f *= std::exp2(l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibratoRate * t));
        // The cap stays below half the sample rate, above which a tone would fold back to a wrong
        // pitch.
        return std::min(f, kRate * 0.45);
    };
    switch (l.kind) {
    case Generator::Tone: {
        int voices = std::max(1, l.voices);
        std::vector<double> phase(voices), ratio(voices);
        // Voices spread evenly about the note: three with a detune of 20 sit at -10, 0 and +10
        // cents. A single voice takes no random number and starts at phase 0.
        for (int v = 0; v < voices; ++v) {
            double cents = voices == 1 ? 0.0 : l.detune * (double(v) / (voices - 1) - 0.5);
            ratio[v] = std::pow(2.0, cents / 1200.0);
            phase[v] = voices == 1 ? 0.0 : rng.unit();
        }
        double norm = 1.0 / std::sqrt(double(voices));
        for (size_t i = 0; i < n; ++i) {
            double f = freqAt(i / kRate);
            double sum = 0;
            for (int v = 0; v < voices; ++v) {
                double dt = f * ratio[v] / kRate, p = phase[v];
                double s = 0;
                switch (l.wave) {
                case Wave::Sine: s = std::sin(kTwoPi * p); break;
                case Wave::Triangle: s = 1 - 4 * std::fabs(p - 0.5); break;
                case Wave::Saw: s = 2 * p - 1 - dsp::polyBlep(p, dt); break;
                case Wave::Square:
                case Wave::Pulse: {
                    double duty = l.wave == Wave::Square ? 0.5 : l.duty;
                    // A cycle has two edges, up at p = 0 and down at p = duty. The shifted phase
                    // is 0 at the falling edge, (0.25 + 1 - 0.25) mod 1 for a duty of 0.25, so the
                    // same smoothing serves both.
                    s = (p < duty ? 1.0 : -1.0) + dsp::polyBlep(p, dt) -
                        dsp::polyBlep(std::fmod(p + 1 - duty, 1.0), dt);
                    break;
                }
                }
                sum += s;
                p += dt;
                phase[v] = p - std::floor(p);
            }
            out[i] = float(sum * norm);
        }
        break;
    }
    case Generator::Fm: {
        double pc = 0, pm = 0;
        double i0 = l.index, i1 = l.indexEnd >= 0 ? l.indexEnd : l.index;
        size_t gateEnd = std::max<size_t>(1, size_t(gate * kRate));
        // The index moves exponentially when both ends are above zero, else linearly.
        bool expo = i0 > 0 && i1 > 0;
        // Both forms take gateEnd steps and then hold: 8 to 2 in 2 steps goes 8, 4, 2 by ratio. A
        // ratio can't start from or arrive at zero, hence the linear form.
        double index = i0, k = expo ? std::pow(i1 / i0, 1.0 / double(gateEnd)) : (i1 - i0) / double(gateEnd);
        for (size_t i = 0; i < n; ++i) {
            double t = i / kRate, f = freqAt(t);
            if (i > 0 && i <= gateEnd) index = expo ? index * k : index + k;
            out[i] = float(std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)));
            pc += f / kRate;
            pm += f * l.ratio / kRate;
            pc -= std::floor(pc);
            pm -= std::floor(pm);
        }
        break;
    }
    case Generator::Pluck: {
        // Plucked string: a noise burst circulating in a delay line with a damping average.
        double f = std::min(f0, kRate / 4);
        double s = 0.05 + 0.45 * (1.0 - l.brightness); // weight of the older tap
        // The damping average itself delays by about s samples, so the line is read that much
        // sooner to keep the pitch: a period of 100 samples with s = 0.05 reads 99.95 back.
        double delay = kRate / f - s;
        size_t size = size_t(delay) + 4;
        std::vector<float> line(size, 0.0f);
        Biquad tone;
        tone.set(Biquad::Kind::Lowpass, 600 + 9000 * l.brightness, 0.7, kRate);
        for (size_t i = 0; i < size; ++i) line[i] = tone.process(rng.bipolar());
        // Loss per trip round the line, chosen to reach 1/1000 after `ring` seconds: at 100 Hz and
        // 2 s that is spread over 200 trips.
        double g = std::pow(0.001, 1.0 / (f * l.ring));
        size_t w = 0;
        float prev = 0;
        for (size_t i = 0; i < n; ++i) {
            double rp = double(w) - delay;
            if (rp < 0) rp += double(size);
            size_t i0 = size_t(rp) % size, i1 = (i0 + 1) % size;
            float frac = float(rp - std::floor(rp));
            float cur = line[i0] * (1 - frac) + line[i1] * frac;
            out[i] = cur;
            line[w] = float(g * ((1 - s) * cur + s * prev));
            prev = cur;
            if (++w == size) w = 0;
        }
        break;
    }
    case Generator::Noise: {
        dsp::PinkNoise pink;
        float brown = 0;
        for (size_t i = 0; i < n; ++i) {
            float w = rng.bipolar();
            switch (l.color) {
            case NoiseColor::White: out[i] = w; break;
            case NoiseColor::Pink: out[i] = pink.next(w) * 2.5f; break;
            case NoiseColor::Brown:
                brown = brown * 0.995f + w * 0.08f;
                out[i] = brown * 2.0f;
                break;
            }
        }
        break;
    }
    case Generator::Crackle: {
        // Sparse grains: each starts at a random strength and dies away within `grain` s.
        double p = l.density / kRate, k = std::exp(-kLn1000 / (l.grain * kRate)), env = 0;
        for (size_t i = 0; i < n; ++i) {
            // A density of 20 starts about 20 grains a second. Strengths add to what is left, so
            // overlapping grains pile up instead of replacing each other.
            if (rng.unit() < p) env += rng.range(0.25f, 1.0f);
            out[i] = float(env * rng.bipolar());
            env *= k;
        }
        break;
    }
    }
}

// One filter over a mono signal, sweeping over its whole length when freqEnd is set.
void applyFilter(const FilterSpec& f, float scale, float* x, size_t n, size_t stride) {
    // Formant bands run side by side on a dry copy and are summed; in series each band would
    // remove what the others let through. gains needs an entry for each of freqs, and freqEnd
    // plays no part here.
    if (f.type == FilterType::Formant) {
        std::vector<float> dry(n);
        for (size_t i = 0; i < n; ++i) dry[i] = x[i * stride], x[i * stride] = 0;
        for (size_t b = 0; b < f.freqs.size(); ++b) {
            Biquad bp;
            bp.set(Biquad::Kind::Bandpass, f.freqs[b] * scale, f.q, kRate);
            for (size_t i = 0; i < n; ++i) x[i * stride] += bp.process(dry[i]) * f.gains[b];
        }
        return;
    }
    auto kind = f.type == FilterType::Lowpass    ? Biquad::Kind::Lowpass
                : f.type == FilterType::Highpass ? Biquad::Kind::Highpass
                                                 : Biquad::Kind::Bandpass;
    Biquad bq;
    bq.set(kind, f.freq * scale, f.q, kRate);
    for (size_t i = 0; i < n; ++i) {
        if (f.freqEnd > 0 && i % 32 == 0)
            bq.set(kind, dsp::expLerp(f.freq, f.freqEnd, double(i) / double(std::max<size_t>(n, 1))) * scale, f.q, kRate);
        x[i * stride] = bq.process(x[i * stride]);
    }
}

// Renders one voice (layer or note) and adds it to the buffer at `start` seconds.
void addVoice(Buffer& out, const LayerSpec& l, double start, double gate, double freq, double freqEnd,
              float gain, float pan, const Jitter& j, Rng& rng) {
    size_t n = size_t(std::ceil(voiceLength(l, gate) * kRate));
    if (n == 0) return;
    std::vector<float> v(n);
    generate(l, freq * j.pitch, freqEnd > 0 ? freqEnd * j.pitch : 0, gate, rng, v);
    EnvelopeState env(l.envelope, gate);
    for (size_t i = 0; i < n; ++i) v[i] *= env.next();
    size_t fade = std::min(n, size_t(0.002 * kRate)); // the release ends at exactly zero
    for (size_t i = 0; i < fade; ++i) v[n - 1 - i] *= float(i) / float(fade);
    if (!l.filters.empty()) {
        v.resize(n + size_t(0.03 * kRate), 0.0f); // room for the filters to ring out
        n = v.size();
        for (const auto& f : l.filters) applyFilter(f, j.filter, v.data(), n, 1);
    }

    size_t offset = size_t(std::llround(std::max(0.0, start + j.start) * kRate));
    out.ensureFrames(offset + n);
    float g = gain * j.gain;
    if (out.channels == 1) {
        for (size_t i = 0; i < n; ++i) out.data[offset + i] += v[i] * g;
    } else {
        // Equal-power pan: -1 to 1 becomes 0 to 90 degrees, so the centre gives each side 0.707 of
        // g and the squares still add up to g squared.
        double angle = (double(std::clamp(pan, -1.0f, 1.0f)) + 1) * kTwoPi / 8;
        float gl = float(std::cos(angle) * g), gr = float(std::sin(angle) * g);
        for (size_t i = 0; i < n; ++i) {
            out.data[(offset + i) * 2] += v[i] * gl;
            out.data[(offset + i) * 2 + 1] += v[i] * gr;
        }
    }
}

// Draws four random numbers on each call, even where an amount is 0, so changing an amount does
// not shift the numbers later voices get.
Jitter drawJitter(const Variation& vary, Rng& rng) {
    Jitter j;
    j.pitch = 1 + vary.pitch * rng.bipolar();
    j.filter = 1 + vary.filter * rng.bipolar();
    j.gain = 1 + vary.gain * rng.bipolar();
    j.start = vary.start * rng.unit();
    return j;
}

// The pattern repeats until the sequence's length is filled; patternSteps has to be above 0 for
// the loop to end.
void renderTrack(Buffer& out, const SequenceSpec& seq, const TrackSpec& track, const Variation& vary, Rng rng) {
    int spb = track.stepsPerBeat > 0 ? track.stepsPerBeat : seq.stepsPerBeat;
    double step = 60.0 / (seq.bpm * spb);
    int total = int(std::llround(seq.length() / step));
    const LayerSpec& inst = track.instrument;
    for (int base = 0; base < total; base += track.patternSteps) {
        for (const auto& note : track.notes) {
            // Leaving the loop here relies on notes being sorted by step: an earlier step listed
            // after this one would be missed.
            if (base + note.step >= total) break;
            double start = (base + note.step) * step + (track.humanize > 0 ? track.humanize * rng.unit() : 0.0);
            double gate = note.lengthSteps * step * 0.98; // leave a breath between repeated notes
            Jitter j = drawJitter(vary, rng);
            float gain = inst.gain * track.gain * note.velocity;
            if (note.semitones.empty()) {
                addVoice(out, inst, start, gate, inst.freq, inst.freqEnd, gain, track.pan + inst.pan, j, rng);
                continue;
            }
            // Four tones get half the gain each, which keeps a chord about as loud as a single
            // note.
            float chordGain = gain / std::sqrt(float(note.semitones.size()));
            for (float s : note.semitones) {
                // 0 semitones is 440 Hz and 12 is 880. A sweep keeps the instrument's ratio: one
                // from 100 to 50 Hz, played at 440, ends at 220.
                double f = 440.0 * std::pow(2.0, (s + track.transpose) / 12.0);
                double fe = inst.freqEnd > 0 ? inst.freqEnd * f / inst.freq : 0.0;
                addVoice(out, inst, start, gate, f, fe, chordGain, track.pan + inst.pan, j, rng);
            }
        }
    }
}

// Tracks are independent until they are summed, so each renders on its own thread with
// its own generator: the result does not depend on the order they finish in.
void renderSequence(Buffer& out, const SequenceSpec& seq, const Variation& vary, uint64_t seed) {
    // Sized before the first thread starts, because growing the vector later would move the
    // buffers the threads hold by reference.
    std::vector<Buffer> parts(seq.tracks.size());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seq.tracks.size(); ++t) {
        parts[t].channels = out.channels;
        threads.emplace_back(renderTrack, std::ref(parts[t]), std::cref(seq), std::cref(seq.tracks[t]),
                             std::cref(vary), Rng(seed * 31 + t + 1));
    }
    for (auto& th : threads) th.join();
    // Summing in track order, after the joins, keeps the float rounding the same on each run.
    for (const auto& p : parts) {
        out.ensureFrames(p.frames());
        for (size_t i = 0; i < p.data.size(); ++i) out.data[i] += p.data[i];
    }
}

float peakOf(const std::vector<float>& d) {
    float p = 0;
    for (float v : d) p = std::max(p, std::fabs(v));
    return p;
}

void scaleTo(std::vector<float>& d, float peak) {
    float p = peakOf(d);
    if (p <= 0) return;
    for (float& v : d) v *= peak / p;
}

// Seconds an effect goes on after its input ends, taken as a fall of 60 dB for reverb and delay. A
// reverb of size 0.5 has feedback 0.84 and gives about 1.43 s; size 1 would give over 12 s and is
// held to 6.
double effectTail(const EffectSpec& e) {
    switch (e.type) {
    case EffectType::Reverb: {
        double fb = 0.7 + 0.28 * e.size;
        return std::min(6.0, 0.036 * kLn1000 / -std::log(fb));
    }
    case EffectType::Delay:
        return e.feedback > 0 ? std::min(8.0, e.time * kLn1000 / -std::log(e.feedback)) + e.time : e.time;
    case EffectType::Filter: return 0.02;
    default: return 0;
    }
}

// Freeverb-like: parallel damped combs into series all-passes, per channel. Each filter
// runs over the whole signal in turn, which keeps its state in registers.
void reverb(Buffer& b, const EffectSpec& e) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kPasses[4] = {556, 441, 341, 225};
    float feedback = 0.7f + 0.28f * e.size, damp = e.damp * 0.4f;
    size_t n = b.frames();
    std::vector<float> in(n, 0.0f), wet(n);
    // The mono sum is taken before a channel is overwritten, so the second channel is not fed the
    // first one's reverb.
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < b.channels; ++k) in[i] += b.data[i * b.channels + k];
        in[i] *= 0.015f / float(b.channels);
    }
    for (int c = 0; c < b.channels; ++c) {
        // The second channel's lines are 23 samples longer, 1139 instead of 1116 for the first
        // comb, so the two sides differ and the reverb sounds wide.
        int spread = c * 23;
        std::fill(wet.begin(), wet.end(), 0.0f);
        for (int len : kCombs) {
            dsp::Comb comb(size_t(len + spread));
            for (size_t i = 0; i < n; ++i) wet[i] += comb.process(in[i], feedback, damp);
        }
        for (int len : kPasses) {
            dsp::Allpass pass(size_t(len + spread));
            for (size_t i = 0; i < n; ++i) wet[i] = pass.process(wet[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            float& x = b.data[i * b.channels + c];
            x = x * (1 - e.mix) + wet[i] * e.mix * 1.5f;
        }
    }
}

void delay(Buffer& b, const EffectSpec& e) {
    size_t d = std::max<size_t>(1, size_t(e.time * kRate));
    size_t n = b.frames();
    for (int c = 0; c < b.channels; ++c) {
        std::vector<float> line(d, 0.0f);
        size_t w = 0;
        for (size_t i = 0; i < n; ++i) {
            float& x = b.data[i * b.channels + c];
            // The slot is read before it is overwritten, so it holds the input from d samples ago
            // plus its feedback. Even at mix 1 half of the dry sound stays.
            float echo = line[w];
            line[w] = x + echo * e.feedback;
            if (++w == d) w = 0;
            x = x * (1 - e.mix * 0.5f) + echo * e.mix;
        }
    }
}

void applyEffect(Buffer& b, const EffectSpec& e, double loopLength) {
    size_t n = b.frames();
    switch (e.type) {
    case EffectType::Filter:
        for (int c = 0; c < b.channels; ++c) applyFilter(e.filter, 1, b.data.data() + c, n, size_t(b.channels));
        break;
    case EffectType::Reverb: reverb(b, e); break;
    case EffectType::Delay: delay(b, e); break;
    case EffectType::Drive:
        if (e.amount > 0.01f) {
            // Brought to peak 1 first, so the amount bends quiet and loud signals alike. Dividing
            // by tanh(amount) then maps 1 back to 1.
            scaleTo(b.data, 1.0f);
            float norm = std::tanh(e.amount);
            for (float& v : b.data) v = std::tanh(v * e.amount) / norm;
        }
        break;
    case EffectType::Tremolo: {
        double rate = e.rate;
        // 2.3 Hz on a 2 s loop is 4.6 cycles, rounded to 5, which gives 2.5 Hz.
        if (loopLength > 0) rate = std::max(1.0, std::round(rate * loopLength)) / loopLength; // whole cycles per loop
        for (size_t i = 0; i < n; ++i) {
            float g = float(1 - e.depth * (0.5 + 0.5 * std::sin(kTwoPi * rate * i / kRate)));
            for (int c = 0; c < b.channels; ++c) b.data[i * b.channels + c] *= g;
        }
        break;
    }
    }
}

void removeDc(Buffer& b) {
    for (int c = 0; c < b.channels; ++c) {
        Biquad hp;
        hp.set(Biquad::Kind::Highpass, 20, 0.707, kRate);
        for (size_t i = 0; i < b.frames(); ++i) {
            float& x = b.data[i * b.channels + c];
            x = hp.process(x);
        }
    }
}

std::unique_ptr<AudioClip> renderVariant(const ClipRecipe& r, int variant, std::string name,
                                         std::vector<RecipeError>& errors) {
    // The seed depends on the recipe's seed and the variant number alone, so a variant sounds the
    // same however many are rendered.
    Rng rng(uint64_t(r.seed) * 1000003u + uint64_t(variant));
    double length = r.length ? *r.length : (r.sequence ? r.sequence->length() : 0.0);
    Buffer buf;
    buf.channels = r.channels;

    for (const auto& l : r.layers) {
        Jitter j = drawJitter(r.vary, rng);
        double gate = l.duration ? *l.duration : length;
        addVoice(buf, l, l.start, gate, l.freq, l.freqEnd, l.gain, l.pan, j, rng);
    }
    // The sequence's seed is drawn after the layers' jitter, so adding a layer also changes the
    // random details of the sequence.
    if (r.sequence) renderSequence(buf, *r.sequence, r.vary, rng.next());

    if (r.loop) {
        // Whatever rings past the loop's end belongs to its start; effects then run over two
        // rounds and the second is kept, so their tails also wrap.
        size_t frames = size_t(std::llround(length * kRate));
        Buffer loop;
        loop.channels = buf.channels;
        loop.data.assign(frames * buf.channels, 0.0f);
        // In a loop of 1000 samples, sample 1200 is added to sample 200. The size is a multiple of
        // the channel count, so wrapped samples stay in their channel.
        for (size_t i = 0; i < buf.data.size(); ++i) loop.data[i % loop.data.size()] += buf.data[i];
        // Only as much of the first round as the effects remember is needed before the second.
        double memory = 0.1;
        for (const auto& e : r.effects) memory += effectTail(e);
        // Counted in samples. A 10 s loop with a 1.43 s reverb warms up for 1.53 s; a loop shorter
        // than the memory gets one full extra round.
        size_t warm = std::min(frames, size_t(memory * kRate)) * size_t(loop.channels);
        Buffer twice;
        twice.channels = loop.channels;
        twice.data.assign(loop.data.end() - std::ptrdiff_t(warm), loop.data.end());
        twice.data.insert(twice.data.end(), loop.data.begin(), loop.data.end());
        for (const auto& e : r.effects) applyEffect(twice, e, length);
        // Done before the warm-up is cut off, so that the filter's own start falls into the part
        // thrown away.
        removeDc(twice);
        buf.data.assign(twice.data.begin() + std::ptrdiff_t(warm), twice.data.end());
    } else {
        double tail = 0;
        for (const auto& e : r.effects) tail += effectTail(e);
        // Room for the tails has to exist before the effects run, since they work in place and add
        // no frames. The extra frame keeps the buffer from being empty.
        buf.ensureFrames(buf.frames() + size_t(tail * kRate) + 1);
        for (const auto& e : r.effects) applyEffect(buf, e, 0);
        removeDc(buf);
        float peak = peakOf(buf.data);
        size_t keep = buf.frames();
        if (r.length) {
            keep = size_t(std::llround(*r.length * kRate));
        } else if (peak > 0) {
            // Cut what is below -70 dB at the end.
            while (keep > 1) {
                bool quiet = true;
                for (int c = 0; c < buf.channels; ++c)
                    quiet = quiet && std::fabs(buf.data[(keep - 1) * buf.channels + c]) < peak * 3e-4f;
                if (!quiet) break;
                --keep;
            }
            // Keeps up to 5 ms past the last audible frame, so the 4 ms fade below falls on the
            // quiet part where there is one.
            keep = std::min(buf.frames(), keep + size_t(0.005 * kRate));
        }
        buf.data.resize(keep * buf.channels, 0.0f);
        // A short fade so a cut never clicks.
        size_t fade = std::min(keep, size_t(0.004 * kRate));
        for (size_t i = 0; i < fade; ++i)
            for (int c = 0; c < buf.channels; ++c)
                buf.data[(keep - 1 - i) * buf.channels + c] *= float(i) / float(fade);
    }

    float peak = peakOf(buf.data);
    // Near-silence is refused, as scaling it up to the peak would only make rounding noise loud.
    // The error is recorded and the other variants still render.
    if (!(peak > 1e-6f) || !std::isfinite(peak)) {
        errors.push_back({r.file, r.name, "", "renders to silence"});
        return nullptr;
    }
    // Comes last because the effects, the DC filter and the cut all change the peak.
    scaleTo(buf.data, r.peak);
    return std::make_unique<AudioClip>(std::move(name), buf.channels, std::move(buf.data));
}

} // namespace

// A failed variant leaves no gap in clips, yet the names keep their numbers: if the second of
// three fails, name_1 and name_3 remain.
SynthResult synthesize(const ClipRecipe& recipe) {
    SynthResult out;
    for (int v = 0; v < recipe.variants; ++v) {
        std::string name = recipe.variants > 1 ? recipe.name + "_" + std::to_string(v + 1) : recipe.name;
        if (auto clip = renderVariant(recipe, v, name, out.errors)) out.clips.push_back(std::move(clip));
    }
    return out;
}

} // namespace vorgo
