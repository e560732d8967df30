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

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearedFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorgo
