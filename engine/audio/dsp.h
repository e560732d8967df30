// Small signal-processing pieces for the synthesizer. Internal to engine/audio.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace vorgo::dsp {

constexpr double kTwoPi = 6.283185307179586;

// Our own generator so a recipe renders the same on every standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float unit() { return float(next() >> 40) / float(1 << 24); } // 0..1
    float bipolar() { return unit() * 2.0f - 1.0f; }              // -1..1
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t state_;
};

// Exponential interpolation between two positive values.
inline double expLerp(double a, double b, double t) { return a * std::pow(b / a, t); }

// Biquad in transposed direct form II, coefficients after the well-known audio-EQ cookbook.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };
    void set(Kind kind, double freq, double q, double rate) {
        freq = std::fmin(std::fmax(freq, 10.0), rate * 0.45);
        double w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        switch (kind) {
        case Kind::Lowpass: b0_ = b2_ = (1 - c) / 2; b1_ = 1 - c; break;
        case Kind::Highpass: b0_ = b2_ = (1 + c) / 2; b1_ = -(1 + c); break;
        case Kind::Bandpass: b0_ = alpha; b1_ = 0; b2_ = -alpha; break; // 0 dB at the centre
        }
        b0_ /= a0; b1_ /= a0; b2_ /= a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    float process(float x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return float(y);
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Pink noise by a sum of first-order filters (Paul Kellet's economy version).
class PinkNoise {
public:
    float next(float white) {
        b0_ = 0.99765f * b0_ + white * 0.0990460f;
        b1_ = 0.96300f * b1_ + white * 0.2965164f;
        b2_ = 0.57000f * b2_ + white * 1.0526913f;
        return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
    }

private:
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Correction for the step of a band-limited saw or square at phase t (0..1) with step dt.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Feedback comb with a one-pole low-pass in the loop, and a Schroeder all-pass: reverb parts.
class Comb {
public:
    explicit Comb(size_t length) : buf_(length, 0.0f) {}
    float process(float x, float feedback, float damp) {
        float y = buf_[pos_];
        store_ = y * (1 - damp) + store_ * damp;
        buf_[pos_] = x + store_ * feedback;
        if (++pos_ == buf_.size()) pos_ = 0;
        return y;
    }

private:
    std::vector<float> buf_;
    size_t pos_ = 0;
    float store_ = 0;
};

class Allpass {
public:
    explicit Allpass(size_t length) : buf_(length, 0.0f) {}
    float process(float x) {
        float b = buf_[pos_];
        buf_[pos_] = x + b * 0.5f;
        if (++pos_ == buf_.size()) pos_ = 0;
        return b - x;
    }

private:
    std::vector<float> buf_;
    size_t pos_ = 0;
};

} // namespace vorgo::dsp
