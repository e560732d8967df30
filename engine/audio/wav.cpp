/*
 * Turns RIFF WAVE bytes into an AudioClip of float samples at kMixRate, and turns a clip back into
 * 16-bit WAVE bytes. Decoding scans the chunk list for the format and the sample data, checks the
 * format, converts each sample to float and resamples last. Loading from a path only puts a
 * size-limited file read in front of that. A failed load or decode comes back as a null clip with
 * a message that starts with the source.
 */
#include "engine/audio/wav.h"

#include "engine/core/file_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vorgo {
namespace {

// The top byte is made unsigned before its shift, because 128 or more shifted by 24 does not fit
// the int that a byte promotes to.
uint32_t readU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }


WavResult fail(const std::string& source, const std::string& reason) {
    return {nullptr, source + ": " + reason};
}

// Integer samples are divided by their negative full scale, so they land in -1..1. 8-bit samples
// are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
float decodeSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // NaN and infinity become silence; finite values beyond -1..1 pass through unchanged.
        return std::isfinite(f) ? f : 0.0f;
    }
    switch (bits) {
    case 8: return (int(p[0]) - 128) / 128.0f;
    case 16: return int16_t(readU16(p)) / 32768.0f;
    case 24: {
        // The three bytes fill the top of the word so that their sign bit becomes bit 31: bytes 00
        // 00 40 make 0x40000000, which is 0.5.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
        return float(v / 2147483648.0);
    }
    default: return float(int32_t(readU32(p)) / 2147483648.0);
    }
}

// Linear interpolation is enough for the odd file that is not at the mixer rate.
std::vector<float> resample(const std::vector<float>& in, int channels, uint32_t rate) {
    if (rate == uint32_t(kMixRate) || in.empty()) return in;
    size_t inFrames = in.size() / channels;
    // A file at half the mixer rate gets twice the frames: 100 become 200, read in steps of 0.5.
    size_t outFrames = size_t(std::llround(double(inFrames) * kMixRate / rate));
    std::vector<float> out(outFrames * channels);
    double step = double(rate) / kMixRate;
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = f * step;
        // The last output frames can fall beyond the last input frame. Frame 199 in that example
        // sits at 99.5, so both indexes become 99 and the last frame is repeated.
        size_t i0 = std::min(size_t(pos), inFrames - 1);
        size_t i1 = std::min(i0 + 1, inFrames - 1);
        float t = float(pos - double(i0));
        for (int c = 0; c < channels; ++c)
            out[f * channels + c] = in[i0 * channels + c] * (1 - t) + in[i1 * channels + c] * t;
    }
    return out;
}

} // namespace

WavResult decodeWav(const std::vector<uint8_t>& bytes, const std::string& clipName,
                    const std::string& source) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail(source, "not a RIFF WAVE file");

    const uint8_t* fmt = nullptr;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Needs a whole 8-byte chunk header, which also keeps `avail` below from wrapping. If a kind
    // of chunk occurs twice, the later one is used.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = readU32(chunk + 4);
        size_t avail = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) return fail(source, "broken fmt chunk");
            fmt = chunk + 8;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, avail); // tolerate a truncated last chunk
        }
        // Chunks are padded to an even length: a size of 5 moves on by 14 bytes.
        pos += 8 + size + (size & 1);
    }
    if (!fmt) return fail(source, "no fmt chunk");
    if (!data) return fail(source, "no data chunk");

    uint16_t format = readU16(fmt);
    int channels = readU16(fmt + 2);
    uint32_t rate = readU32(fmt + 4);
    int bits = readU16(fmt + 14);
    // fmt - 4 is the chunk's own size field. From 40 bytes on, the chunk holds a sub-format id
    // whose first two bytes are the real format code.
    if (format == 0xFFFE && readU16(fmt - 4) >= 40) format = readU16(fmt + 24); // extensible
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) return fail(source, "unsupported sample format " + std::to_string(format));
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail(source, "unsupported sample size of " + std::to_string(bits) + " bits");
    if (channels < 1 || channels > 2) return fail(source, std::to_string(channels) + " channels (only 1 or 2)");
    if (rate < 1000 || rate > 384000) return fail(source, "implausible sample rate " + std::to_string(rate));

    size_t bytesPerFrame = size_t(bits / 8) * channels;
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo give 2 frames.
    size_t frames = dataSize / bytesPerFrame;
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = decodeSample(data + i * (bits / 8), bits, isFloat);
    return {std::make_unique<AudioClip>(clipName, channels, resample(samples, channels, rate)), {}};
}

WavResult loadWav(const std::string& path, const std::string& clipName) {
    FileRead read = readRegularFile(path);
    if (read.status != FileRead::Status::Read) return fail(path, "cannot open: " + read.error);
    std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
    return decodeWav(bytes, clipName, path);
}

std::vector<uint8_t> encodeWav(const AudioClip& clip) {
    const auto& s = clip.samples();
    uint32_t dataBytes = uint32_t(s.size() * 2);
    // 44 is the 12-byte file header, the 24-byte fmt chunk and the 8-byte data header; the writes
    // below must fill the buffer exactly, in file order.
    std::vector<uint8_t> out(44 + size_t(dataBytes));
    uint8_t* p = out.data();
    auto tag = [&](const char* t) { std::memcpy(p, t, 4), p += 4; };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) *p++ = uint8_t(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { *p++ = uint8_t(v), *p++ = uint8_t(v >> 8); };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // integer PCM
    u16(uint16_t(clip.channels()));
    u32(kMixRate);
    u32(uint32_t(kMixRate * clip.channels() * 2));
    u16(uint16_t(clip.channels() * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    // Scaling by 32767 keeps +1 inside int16_t; -1 becomes -32767 and 0.5 becomes 16384.
    for (float v : s) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return out;
}

bool saveWav(const std::string& path, const AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    auto bytes = encodeWav(clip);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace vorgo
