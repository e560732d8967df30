// Our own driver for the fuzz targets, so that the sanitizer build runs them without a
// build of its own (libFuzzer needs clang; tools/fuzz.sh uses it for the long runs).
// It replays the given inputs, then mutates them for a set time (--seconds, after the
// replay) with a fixed seed: the same seed gives the same inputs in the same order, so a
// short run fails the same way each time or not at all. There is no coverage feedback,
// only the plain damage that files tend to show: flipped and replaced bytes, insertions,
// deletions, pieces of another input, and numbers swapped for the edge values that break
// readers.
//
//   vorgo_fuzz TARGET [--seconds S] [--seed N] [--max-len BYTES] [--timeout S]
//              [--rss-limit MB] [--artifacts DIR] FILE|FOLDER...
//
// A crash, a hang past --timeout or memory past --rss-limit leaves the input in the
// artifacts folder (the current one unless told) and ends the run with a failure.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

// The targets, each built from its own file with LLVMFuzzerTestOneInput renamed.
#define VORGO_FUZZ_TARGETS(X) X(scene) X(template) X(anim) X(input) X(options) X(store)
#define VORGO_DECLARE(name) extern "C" int vorgo_fuzz_##name(const uint8_t* data, size_t size);
VORGO_FUZZ_TARGETS(VORGO_DECLARE)
#undef VORGO_DECLARE

// Present when the sanitizers are linked in; their reports end through the death callback.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Target = int (*)(const uint8_t*, size_t);

struct NamedTarget {
    const char* name;
    Target run;
};
constexpr NamedTarget kTargets[] = {
#define VORGO_ENTRY(name) {#name, vorgo_fuzz_##name},
    VORGO_FUZZ_TARGETS(VORGO_ENTRY)
#undef VORGO_ENTRY
};

// What a signal handler needs to save the input that was running: set up before each
// input, read only by the handlers.
struct Current {
    const uint8_t* data = nullptr;
    size_t size = 0;
    char crashPath[4096] = {};
    char timeoutPath[4096] = {};
    std::atomic<bool> saved{false};
};
Current current;

void say(const char* text) {
    [[maybe_unused]] auto n = ::write(2, text, std::strlen(text));
}

// Called from signal handlers and the sanitizers' death callback: only calls that are safe there.
void saveCurrent(const char* path) {
    if (current.saved.exchange(true)) return;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        say("vorgo_fuzz: could not save the input to ");
    } else {
        for (size_t done = 0; done < current.size;) {
            ssize_t n = ::write(fd, current.data + done, current.size - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        ::close(fd);
        say("vorgo_fuzz: the input is in ");
    }
    say(path);
    say("\n");
}

void onDeath() {
    saveCurrent(current.crashPath);
}

void onFatalSignal(int sig) {
    saveCurrent(current.crashPath);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onAlarm(int) {
    say("vorgo_fuzz: an input ran past its time limit\n");
    if (__sanitizer_print_stack_trace) __sanitizer_print_stack_trace();
    saveCurrent(current.timeoutPath);
    ::_exit(70);
}

uint64_t fnv1a(const Bytes& b) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t c : b)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Every regular file under `path` (or `path` itself), in name order, so that a run is the
// same wherever the folder was copied.
void collect(const fs::path& path, std::vector<fs::path>& out) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        out.push_back(path);
        return;
    }
    if (!fs::is_directory(path, ec)) {
        std::fprintf(stderr, "vorgo_fuzz: %s: no such file or folder\n", path.c_str());
        std::exit(2);
    }
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

Bytes readFile(const fs::path& path, size_t maxLen) {
    std::ifstream in(path, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() > maxLen) b.resize(maxLen);
    return b;
}

// Values at the edges of what readers take: limits of 32- and 64-bit integers, doubles that
// overflow or underflow, not-a-number, and the JSON values of other types.
constexpr std::string_view kEdgeNumbers[] = {
    "0",
    "-0",
    "1",
    "-1",
    "0.5",
    "-1e-7",
    "255",
    "256",
    "65535",
    "65536",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "4294967295",
    "4294967296",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775809",
    "18446744073709551616",
    "1e6",
    "1e9",
    "1e38",
    "3.5e38",
    "1e300",
    "1e308",
    "1e309",
    "1e999",
    "-1e999",
    "1e-320",
    "4.9e-324",
    "NaN",
    "nan",
    "inf",
    "-inf",
    "Infinity",
    "null",
    "true",
    "\"\"",
    "[]",
    "{}",
};

class Mutator {
  public:
    Mutator(uint64_t seed, size_t maxLen) : rng_(seed), maxLen_(maxLen) {}

    // One to four mutations stacked on a copy of `base`; `other` is for splices.
    Bytes mutate(const Bytes& base, const Bytes& other) {
        Bytes b = base;
        int rounds = 1 + below(4);
        for (int i = 0; i < rounds; ++i) {
            switch (below(7)) {
            case 0:
                flipBit(b);
                break;
            case 1:
                setByte(b);
                break;
            case 2:
                insertBytes(b);
                break;
            case 3:
                erase(b);
                break;
            case 4:
                splice(b, other);
                break;
            case 5:
                copyWithin(b);
                break;
            default:
                swapNumber(b);
                break;
            }
        }
        if (b.size() > maxLen_) b.resize(maxLen_);
        return b;
    }

    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  private:
    void flipBit(Bytes& b) {
        if (!b.empty()) b[below(b.size())] ^= uint8_t(1u << below(8));
    }
    void setByte(Bytes& b) {
        // Mostly characters that mean something to a reader, now and then any byte.
        static constexpr char kSpecial[] = "{}[]\",:\\0-.eE \n\t";
        if (b.empty()) return;
        b[below(b.size())] = below(4) == 0 ? uint8_t(below(256)) : uint8_t(kSpecial[below(sizeof kSpecial)]);
    }
    void insertBytes(Bytes& b) {
        size_t at = below(b.size() + 1), n = 1 + below(below(8) == 0 ? 64 : 4);
        uint8_t value = uint8_t(below(256));
        bool repeat = below(2) == 0;
        Bytes add(n);
        for (auto& c : add)
            c = repeat ? value : uint8_t(below(256));
        b.insert(b.begin() + std::ptrdiff_t(at), add.begin(), add.end());
    }
    void erase(Bytes& b) {
        if (b.empty()) return;
        size_t at = below(b.size()),
               n = 1 + below(std::min<size_t>(b.size() - at, below(4) == 0 ? 4096 : 16));
        b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
    }
    // A piece of another input put in at a random place (in place of what was there, or
    // in between).
    void splice(Bytes& b, const Bytes& other) {
        if (other.empty()) return;
        size_t from = below(other.size()), n = 1 + below(std::min<size_t>(other.size() - from, 1024));
        size_t at = below(b.size() + 1);
        if (below(2) == 0)
            b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(std::min(b.size(), at + n)));
        b.insert(b.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(from),
                 other.begin() + std::ptrdiff_t(from + n));
    }
    // A piece of the input repeated elsewhere in it: duplicated keys, deeper nesting.
    void copyWithin(Bytes& b) {
        if (b.empty()) return;
        size_t from = below(b.size()), n = 1 + below(std::min<size_t>(b.size() - from, 256));
        Bytes piece(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + n));
        b.insert(b.begin() + std::ptrdiff_t(below(b.size() + 1)), piece.begin(), piece.end());
    }
    // One number of the input (a run of digits with its sign, point and exponent) replaced
    // by an edge value; an input without numbers gets one somewhere.
    void swapNumber(Bytes& b) {
        std::vector<std::pair<size_t, size_t>> numbers;
        for (size_t i = 0; i < b.size();) {
            if (!std::isdigit(b[i])) {
                ++i;
                continue;
            }
            size_t start = i > 0 && b[i - 1] == '-' ? i - 1 : i;
            while (i < b.size() && (std::isdigit(b[i]) || b[i] == '.' || b[i] == 'e' || b[i] == 'E' ||
                                    ((b[i] == '-' || b[i] == '+') && (b[i - 1] == 'e' || b[i - 1] == 'E'))))
                ++i;
            numbers.emplace_back(start, i);
        }
        std::string_view edge = kEdgeNumbers[below(std::size(kEdgeNumbers))];
        size_t from, to;
        if (numbers.empty())
            from = to = below(b.size() + 1);
        else
            std::tie(from, to) = numbers[below(numbers.size())];
        b.erase(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(to));
        b.insert(b.begin() + std::ptrdiff_t(from), edge.begin(), edge.end());
    }

    std::mt19937_64 rng_;
    size_t maxLen_;
};

// The most memory the process has held so far.
long peakRssMb() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The time budget counts processor time, not the clock on the wall: on a loaded machine a
// run then tries as many inputs as on an idle one, and a fixed seed gives the same ones.
double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "vorgo_fuzz: %s\n"
                 "usage: vorgo_fuzz TARGET [--seconds S] [--seed N] [--max-len BYTES] [--timeout S]\n"
                 "                  [--rss-limit MB] [--artifacts DIR] FILE|FOLDER...\n"
                 "targets:",
                 why);
    for (const auto& t : kTargets)
        std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

double number(const char* option, const char* text) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= 0) || v > 1e9)
        usage((std::string("bad value for ") + option).c_str());
    return v;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) usage("no target");
    const NamedTarget* target = nullptr;
    for (const auto& t : kTargets)
        if (std::strcmp(argv[1], t.name) == 0) target = &t;
    if (!target) usage((std::string("unknown target: ") + argv[1]).c_str());

    double seconds = 10, timeout = 60;
    uint64_t seed = 1;
    size_t maxLen = 262144;
    long rssLimit = 2560;
    fs::path artifacts = ".";
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&] {
            if (i + 1 >= argc) usage((std::string(a) + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "--seconds")
            seconds = number("--seconds", value());
        else if (a == "--seed")
            seed = uint64_t(number("--seed", value()));
        else if (a == "--max-len")
            maxLen = std::max<size_t>(1, size_t(number("--max-len", value())));
        else if (a == "--timeout")
            timeout = number("--timeout", value());
        else if (a == "--rss-limit")
            rssLimit = long(number("--rss-limit", value()));
        else if (a == "--artifacts")
            artifacts = value();
        else if (a.starts_with("--"))
            usage((std::string("unknown option: ") + argv[i]).c_str());
        else
            collect(argv[i], files);
    }
    if (files.empty()) usage("no inputs to start from");
    std::error_code ec;
    fs::create_directories(artifacts, ec);

    std::vector<Bytes> seeds;
    for (const auto& f : files)
        seeds.push_back(readFile(f, maxLen));

    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(onDeath);
    } else {
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            std::signal(sig, onFatalSignal);
    }
    std::signal(SIGABRT, onFatalSignal); // std::abort, a failed check, an uncaught exception
    std::signal(SIGALRM, onAlarm);

    long peak = 0;
    auto runOne = [&](const Bytes& input) {
        current.data = input.data();
        current.size = input.size();
        uint64_t h = fnv1a(input);
        std::snprintf(current.crashPath, sizeof current.crashPath, "%s/crash-%016llx", artifacts.c_str(),
                      static_cast<unsigned long long>(h));
        std::snprintf(current.timeoutPath, sizeof current.timeoutPath, "%s/timeout-%016llx",
                      artifacts.c_str(), static_cast<unsigned long long>(h));
        ::alarm(unsigned(std::max(1.0, timeout)));
        target->run(input.data(), input.size());
        ::alarm(0);
        peak = peakRssMb();
        if (peak > rssLimit) {
            std::fprintf(stderr, "vorgo_fuzz: memory went past %ld MB (%ld MB)\n", rssLimit, peak);
            saveCurrent(current.crashPath);
            std::exit(71);
        }
    };

    double start = cpuSeconds();
    for (const auto& s : seeds)
        runOne(s);
    double replayed = cpuSeconds();

    Mutator mutator(seed, maxLen);
    size_t mutated = 0;
    while (cpuSeconds() - replayed < seconds) {
        const Bytes& base = seeds[mutator.below(seeds.size())];
        const Bytes& other = seeds[mutator.below(seeds.size())];
        runOne(mutator.mutate(base, other));
        ++mutated;
    }
    std::printf("fuzz %s: %zu seeds in %.1f s, then %zu mutated inputs in %.1f s (seed %llu); peak %ld MB\n",
                target->name, seeds.size(), replayed - start, mutated, cpuSeconds() - replayed,
                static_cast<unsigned long long>(seed), peak);
    return 0;
}
