// Drawn frames at 1280x720: the main menu (UI painting, text layouts kept) and an empty
// frame for the fixed cost. Needs a display (xvfb-run -a bench_render); on
// software OpenGL the budget is 16.7 ms a frame.
#include <benchmark/benchmark.h>

#include "engine/app/runtime.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl_window.h"

namespace vorgo {
namespace {

struct MenuRun {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<FrameDrawer> drawer;
    std::unique_ptr<Runtime> rt;
    std::string error;

    MenuRun() {
        WindowSettings ws;
        ws.vsync = false;
        WindowResult w = GlWindow::create(ws);
        if (!w.window) {
            error = w.error;
            return;
        }
        window = std::move(w.window);
        FrameDrawerResult d = FrameDrawer::create(VORGO_BENCH_CONTENT_DIR);
        if (!d.drawer) {
            error = d.error;
            return;
        }
        drawer = std::move(d.drawer);
        RuntimeOptions opt;
        opt.contentDir = VORGO_BENCH_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(opt));
        rt->loadBuildList();
        rt->loadScene(0);
        rt->frames(2);
    }
};

void drawMenu(benchmark::State& state, bool withUi) {
    MenuRun run;
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    DrawableSize size = run.window->drawableSize();
    run.rt->ui().setScreenSize(size.width, size.height);
    // No objects, no canvases: the frame's fixed cost (clear, swap, readback of nothing).
    World empty;
    Input input;
    UiSystem emptyUi(empty, input);
    World& world = withUi ? run.rt->world() : empty;
    UiSystem& ui = withUi ? run.rt->ui() : emptyUi;
    for (auto _ : state) {
        run.drawer->draw(world, ui, run.rt->renderSettings(), nullptr, size.width, size.height);
        run.window->swap();
    }
}

void BM_MenuFrame(benchmark::State& state) { drawMenu(state, true); }
void BM_ClearedFrame(benchmark::State& state) { drawMenu(state, false); }

// A field of lit boxes in fog, half of them behind the camera: gathering components,
// culling and drawing cost per object.
void BM_BoxField(benchmark::State& state) {
    MenuRun run;
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Cam"}, {"position", {0, 2, 0}}, {"rotation", {15, 0, 0}},
                       {"components", {{{"type", "Camera"}}}}});
    objects.push_back({{"name", "Sun"}, {"rotation", {50, 30, 0}},
                       {"components", {{{"type", "Light"}, {"lightType", "Directional"}}}}});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        float x = static_cast<float>(i % 20) * 2 - 19, z = static_cast<float>(i / 20 - n / 40) * 2;
        objects.push_back({{"name", "Box" + std::to_string(i)}, {"position", {x, 0.5, z}},
                           {"components", {{{"type", "MeshRenderer"}, {"mesh", i % 3 ? "Box" : "Sphere"}},
                                           {{"type", "Material"}, {"color", "#c8a060"}}}}});
    }
    nlohmann::json scene = {{"settings", {{"fog", {{"on", true}, {"start", 10}, {"end", 60}}}}}, {"objects", objects}};
    run.rt->loadSceneJson(scene, "Boxes");
    DrawableSize size = run.window->drawableSize();
    for (auto _ : state) {
        run.drawer->draw(run.rt->world(), run.rt->ui(), run.rt->renderSettings(), nullptr, size.width, size.height);
        run.window->swap();
    }
    state.counters["drawn"] = run.drawer->renderer().stats().itemsDrawn;
}

// A story level as the player first sees it: loaded from the build list, a second of
// play run headless, then the frame drawn (scene, UI) and swapped at 1280x720.
void BM_LevelFrame(benchmark::State& state) {
    MenuRun run;
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    if (!run.rt->loadScene(static_cast<int>(state.range(0))).empty()) {
        state.SkipWithError("the level does not load");
        return;
    }
    DrawableSize size = run.window->drawableSize();
    run.rt->ui().setScreenSize(size.width, size.height);
    run.rt->frames(60);
    for (auto _ : state) {
        run.drawer->draw(run.rt->world(), run.rt->ui(), run.rt->renderSettings(), nullptr, size.width, size.height);
        run.window->swap();
    }
    const FrameStats& st = run.drawer->renderer().stats();
    state.SetLabel(run.rt->scenes().currentName());
    state.counters["drawn"] = st.itemsDrawn;
    state.counters["hidden"] = st.itemsHidden;
    state.counters["calls"] = st.drawCalls;
    state.counters["lights"] = st.lightsUsed;
}

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame)->DenseRange(1, 4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoxField)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearedFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorgo
