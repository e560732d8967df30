// vorgo_audio_render [recipe folder] [output folder]
// Synthesizes every recipe, writes each clip as a WAV file and prints its figures.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/clip_bank.h"
#include "engine/audio/wav.h"

// Errors from loading do not end the run: whatever clips the bank holds are still measured and
// written, and an exit code of 1 tells the caller that there were errors.
int main(int argc, char** argv) {
    std::string in = argc > 1 ? argv[1] : "content/audio";
    std::string out = argc > 2 ? argv[2] : "build/audio-render";
    vorgo::ClipBank bank;
    auto errors = bank.loadRecipeFolder(in);
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.message().c_str());
    std::filesystem::create_directories(out);
    std::printf("%-22s %3s %8s %7s %7s %9s\n", "clip", "ch", "seconds", "peak", "rms dB", "dc");
    for (const auto& name : bank.names()) {
        const vorgo::AudioClip* c = bank.find(name);
        double peak = 0, sum = 0, sq = 0;
        for (float v : c->samples()) peak = std::fmax(peak, std::fabs(v)), sum += v, sq += double(v) * v;
        double n = double(c->samples().size());
        // The mean square goes through 10 * log10, which equals 20 * log10 of the rms: a steady
        // 0.5 gives 0.25 and prints -6.0. The tiny term keeps silence at -200 instead of minus
        // infinity.
        std::printf("%-22s %3d %8.3f %7.3f %7.1f %9.2e\n", name.c_str(), c->channels(), c->length(), peak,
                    10 * std::log10(sq / n + 1e-20), sum / n);
        if (!vorgo::saveWav(out + "/" + name + ".wav", *c)) std::fprintf(stderr, "cannot write %s\n", name.c_str());
    }
    return errors.empty() ? 0 : 1;
}
