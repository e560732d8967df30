// What sound costs the main thread: one frame of mixing with many sources, the same
// frame headless (positions only), and rendering the game's recipes at start.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/clip_bank.h"
#include "engine/audio/mixer.h"

namespace {

using namespace vorgo;

class NullOutput : public AudioOutput {
public:
    size_t space() const override { return 1 << 20; }
    void write(const float* stereo, size_t frames) override { benchmark::DoNotOptimize(stereo[frames - 1]); }
};

AudioClip toneClip(double seconds) {
    std::vector<float> s(size_t(seconds * kMixRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(float(i) * 0.05f);
    return AudioClip("tone", 1, std::move(s));
}

// Sources spread around the listener, half of them spatial, each with a one-shot on top.
void fill(Mixer& m, const AudioClip& clip, int n) {
    for (int i = 0; i < n; ++i) {
        SoundSource& s = *m.source(m.createSource());
        s.setClip(&clip);
        s.setLoop(true);
        s.setSpatial(i % 2 ? 1.0f : 0.0f);
        s.setPosition({float(i % 7) - 3, 0, float(i % 5) * 3});
        s.play();
        s.playOneShot(&clip, 0.5f);
    }
}

void BM_MixOneFrame(benchmark::State& state) {
    AudioClip clip = toneClip(2);
    Mixer m;
    NullOutput out;
    m.setOutput(&out);
    fill(m, clip, int(state.range(0)));
    for (auto _ : state) m.update(1.0 / 60);
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(32)->Arg(128);

void BM_HeadlessFrame(benchmark::State& state) {
    AudioClip clip = toneClip(2);
    Mixer m;
    fill(m, clip, int(state.range(0)));
    for (auto _ : state) m.update(1.0 / 60);
}
BENCHMARK(BM_HeadlessFrame)->Arg(32)->Arg(128);

void BM_RenderContentRecipes(benchmark::State& state) {
    for (auto _ : state) {
        ClipBank bank;
        benchmark::DoNotOptimize(bank.loadRecipeFolder(VORGO_CONTENT_DIR "/audio"));
    }
}
BENCHMARK(BM_RenderContentRecipes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
