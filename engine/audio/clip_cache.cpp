/*
 * Writes the clips of one recipe to a binary file and reads them back only if every check passes.
 * The layout is the magic, the key, the clip count, a header per clip (name length, name,
 * channels, sample count), the samples of all clips, and last a checksum. store and load must keep
 * the same field order and feed the same bytes to Checksum, which covers all between the magic and
 * itself. Numbers are stored as they lie in memory.
 */
#include "engine/audio/clip_cache.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

#ifndef VORGO_SYNTH_SOURCES_HASH
// With this fallback the key varies with the recipe text alone.
#define VORGO_SYNTH_SOURCES_HASH "unknown"
#endif

namespace vorgo {

namespace {

constexpr char kMagic[8] = {'V', 'G', 'C', 'L', 'I', 'P', 'S', '1'};

// A fast 64-bit hash over words, four lanes wide so the multiplies overlap: the files
// hold megabytes of samples and are checked on every start.
class Checksum {
public:
    // The result depends on the bytes, not on how calls split them. With 12 bytes waiting, a call
    // with 30 uses 20 to finish the block and keeps 10 for later.
    void add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n > 0 && fill_ > 0) { // finish a block begun by the last call
            block_[fill_++] = *p++;
            --n;
            if (fill_ == sizeof block_) mixBlock(block_), fill_ = 0;
        }
        for (; n >= sizeof block_; n -= sizeof block_, p += sizeof block_) mixBlock(p);
        while (n-- > 0) block_[fill_++] = *p++;
    }
    uint64_t value() const {
        // Each lane gets its own multiplier, so swapping two lanes changes the result. Bytes of an
        // unfinished block are not in the lanes yet and are mixed in one by one below.
        uint64_t h = lanes_[0] ^ (lanes_[1] * 31) ^ (lanes_[2] * 131) ^ (lanes_[3] * 1313) ^ total_;
        for (size_t i = 0; i < fill_; ++i) h = (h ^ block_[i]) * kPrime;
        // Multiplying carries bits only upwards; the shifts bring the high ones back down.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    static constexpr uint64_t kPrime = 1099511628211ull;
    void mixBlock(const unsigned char* p) {
        for (int l = 0; l < 4; ++l) {
            uint64_t w;
            // memcpy because p may point into a caller's buffer at any alignment. Lane 2, for
            // instance, takes bytes 16 to 23.
            std::memcpy(&w, p + 8 * l, 8);
            lanes_[l] = (lanes_[l] ^ w) * kPrime;
        }
        total_ += sizeof block_;
    }
    // Different starting values keep equal words in different lanes from giving equal lanes.
    // Changing one makes the checksums of existing files fail.
    uint64_t lanes_[4] = {1469598103934665603ull, 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull};
    uint64_t total_ = 0;
    unsigned char block_[32]{};
    size_t fill_ = 0;
};

// Passing an earlier result as h chains two strings into one hash. The unsigned char keeps bytes
// above 127 from being sign-extended.
uint64_t fnv(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Closes the file on every early return. Do not copy one: both copies would close the same handle.
struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

template <class T>
bool readValue(std::FILE* f, T& v, Checksum& sum) {
    if (std::fread(&v, sizeof v, 1, f) != 1) return false;
    sum.add(&v, sizeof v);
    return true;
}

template <class T>
bool writeValue(std::FILE* f, const T& v, Checksum& sum) {
    sum.add(&v, sizeof v);
    return std::fwrite(&v, sizeof v, 1, f) == 1;
}

// Names in the cache folder: the recipe's, kept to letters, digits, '_' and '-'.
std::string fileStem(const std::string& name) {
    std::string out;
    // "door/open 2" becomes "door_open_2". The cast is needed because isalnum is undefined for
    // negative char values.
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return out.empty() ? "clip" : out;
}

} // namespace

uint64_t ClipCache::keyOf(const ClipRecipe& recipe) {
    // The synthesizer's hash seeds the recipe's, so a change in either gives another key.
    return fnv(recipe.source, fnv(VORGO_SYNTH_SOURCES_HASH));
}

std::filesystem::path ClipCache::fileFor(const ClipRecipe& recipe) const {
    // Named after the recipe and not the key, so a changed recipe replaces its old file instead of
    // leaving it behind.
    return folder_ / (fileStem(recipe.name) + ".clips");
}

std::optional<std::vector<std::unique_ptr<AudioClip>>> ClipCache::load(const ClipRecipe& recipe,
                                                                       std::string& problem) const {
    const std::filesystem::path path = fileFor(recipe);
    File file{std::fopen(path.c_str(), "rb")};
    if (!file.f) return std::nullopt; // not rendered yet
    std::FILE* f = file.f;
    char magic[sizeof kMagic];
    uint64_t key = 0;
    if (std::fread(magic, sizeof magic, 1, f) != 1 || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        problem = path.string() + ": not a clip cache file";
        return std::nullopt;
    }
    Checksum sum;
    uint32_t count = 0;
    if (!readValue(f, key, sum) || !readValue(f, count, sum)) {
        problem = path.string() + ": truncated";
        return std::nullopt;
    }
    // Checked right after the fixed 20 bytes at the front, before any names or samples are read.
    // An outdated file is ordinary, so no problem is set.
    if (key != keyOf(recipe)) return std::nullopt; // made from another recipe: render anew
    // The checksum is known only at the end of the file, so each size is bounded before memory is
    // taken for it.
    if (count == 0 || count > 64) {
        problem = path.string() + ": damaged (clip count)";
        return std::nullopt;
    }
    struct Entry {
        std::string name;
        uint32_t channels = 1;
        // Floats over all channels, not frames: a second of stereo is kMixRate * 2. That is why an
        // odd count is refused for two channels.
        uint64_t samples = 0;
    };
    std::vector<Entry> entries(count);
    for (Entry& e : entries) {
        uint32_t length = 0;
        if (!readValue(f, length, sum) || length == 0 || length > 4096) {
            problem = path.string() + ": damaged (clip name)";
            return std::nullopt;
        }
        e.name.resize(length);
        if (std::fread(e.name.data(), 1, length, f) != length) {
            problem = path.string() + ": truncated";
            return std::nullopt;
        }
        sum.add(e.name.data(), length);
        // Ten minutes of stereo at most, as recipes allow.
        if (!readValue(f, e.channels, sum) || !readValue(f, e.samples, sum) || (e.channels != 1 && e.channels != 2) ||
            e.samples > uint64_t(601) * kMixRate * 2 || e.samples % e.channels != 0) {
            problem = path.string() + ": damaged (clip header)";
            return std::nullopt;
        }
    }
    std::vector<std::vector<float>> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i].resize(entries[i].samples);
        const size_t n = samples[i].size();
        if (std::fread(samples[i].data(), sizeof(float), n, f) != n) {
            problem = path.string() + ": truncated";
            return std::nullopt;
        }
        sum.add(samples[i].data(), n * sizeof(float));
    }
    uint64_t stored = 0;
    // The file must end right after the checksum; even one extra byte counts as damage.
    if (std::fread(&stored, sizeof stored, 1, f) != 1 || stored != sum.value() || std::fgetc(f) != EOF) {
        problem = path.string() + ": damaged (checksum)";
        return std::nullopt;
    }
    // Clips are built only once the whole file has passed, so a caller never gets part of a set.
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (size_t i = 0; i < count; ++i)
        clips.push_back(std::make_unique<AudioClip>(entries[i].name, int(entries[i].channels), std::move(samples[i])));
    return clips;
}

bool ClipCache::store(const ClipRecipe& recipe, const std::vector<std::unique_ptr<AudioClip>>& clips,
                      std::string& problem) const {
    // Nothing to keep, and load would refuse a file with a count of 0.
    if (clips.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        problem = folder_.string() + ": cannot create the cache folder: " + ec.message();
        return false;
    }
    const std::filesystem::path path = fileFor(recipe);
    // Unique per process: two runs sharing a data folder may write the same recipe.
    std::filesystem::path temp = path;
    // Beside the final file, so the rename stays within one file system.
    temp += ".tmp" + std::to_string(::getpid());
    bool ok = true;
    {
        // The enclosing block closes the file before it is renamed or removed.
        File file{std::fopen(temp.c_str(), "wb")};
        if (!file.f) {
            problem = temp.string() + ": cannot write";
            return false;
        }
        std::FILE* f = file.f;
        Checksum sum;
        // Once ok is false the later writes are skipped. The sum may still grow, but then it is
        // not written.
        ok = std::fwrite(kMagic, sizeof kMagic, 1, f) == 1;
        ok = ok && writeValue(f, keyOf(recipe), sum) && writeValue(f, uint32_t(clips.size()), sum);
        for (const auto& c : clips) {
            const uint32_t length = uint32_t(c->name().size());
            ok = ok && writeValue(f, length, sum);
            sum.add(c->name().data(), length);
            ok = ok && std::fwrite(c->name().data(), 1, length, f) == length;
            ok = ok && writeValue(f, uint32_t(c->channels()), sum) && writeValue(f, uint64_t(c->samples().size()), sum);
        }
        // Samples follow all the headers, so load can check every header before it reads the bulk.
        for (const auto& c : clips) {
            const std::vector<float>& s = c->samples();
            sum.add(s.data(), s.size() * sizeof(float));
            ok = ok && std::fwrite(s.data(), sizeof(float), s.size(), f) == s.size();
        }
        const uint64_t value = sum.value();
        ok = ok && std::fwrite(&value, sizeof value, 1, f) == 1;
        // fflush comes first so that it runs even after a failure. It brings out errors of
        // buffered writes, such as a full disk, before the rename.
        ok = std::fflush(f) == 0 && ok;
    }
    if (ok) std::filesystem::rename(temp, path, ec);
    // A failure leaves any earlier file at `path` as it was. The message is built before remove,
    // which overwrites ec.
    if (!ok || ec) {
        problem = path.string() + ": cannot write" + (ec ? ": " + ec.message() : std::string());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace vorgo
