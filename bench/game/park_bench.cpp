// The frame cost of the Park level headless: physics, the player rig, UI and audio
// positions, nothing drawn. Standing still, and walking with the keys.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/app/runtime.h"
#include "engine/input/input.h"

namespace {

using namespace vorgo;

void parkFrames(benchmark::State& state, bool walking) {
    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    opt.settings.controls = ControlScheme::Desktop;
    Runtime rt(std::move(opt));
    rt.loadBuildList();
    if (!rt.loadScene(1).empty()) {
        state.SkipWithError("the Park does not load");
        return;
    }
    rt.frames(60);
    if (walking) rt.input().setAxis("Vertical", 1);
    long n = 0;
    for (auto _ : state) {
        rt.input().beginFrame();
        rt.frame(1.0f / 60);
        // Back to the start now and then, so the walk stays on the path.
        if (walking && ++n % 200 == 0) rt.world().findPath("FPSController")->transform().setPosition({0, 1, -8});
    }
}

void BM_ParkFrameStanding(benchmark::State& state) { parkFrames(state, false); }
void BM_ParkFrameWalking(benchmark::State& state) { parkFrames(state, true); }
BENCHMARK(BM_ParkFrameStanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParkFrameWalking)->Unit(benchmark::kMicrosecond);

} // namespace
