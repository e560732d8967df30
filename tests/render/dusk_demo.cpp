// Renders the dusk scene into a window and saves a screenshot.
//   render_dusk_demo [--out file.png] [--width W] [--height H] [--frames N]
// With --frames it draws N frames without vsync and prints the frame rate.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dusk_scene.h"
#include "engine/render/gl_window.h"

int main(int argc, char** argv) {
    std::string out = "dusk.png";
    int width = 1280, height = 720, frames = 0;
    // Options come in name and value pairs. An unknown name is skipped together with its value,
    // and a last name without a value is ignored. A count that is not a number reads as 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--width")) width = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--height")) height = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    }
    vorgo::WindowSettings ws;
    ws.title = "Vorgo dusk demo";
    ws.width = width;
    ws.height = height;
    ws.vsync = false;
    auto win = vorgo::GlWindow::create(ws);
    if (!win.window) {
        std::fprintf(stderr, "%s\n", win.error.c_str());
        return 1;
    }
    // The window comes first because the renderer needs its GL context. Being declared later, the
    // renderer is also destroyed before the window.
    auto made = vorgo::Renderer::create();
    if (!made.renderer) {
        std::fprintf(stderr, "%s\n", made.error.c_str());
        return 1;
    }
    vorgo::Renderer& r = *made.renderer;
    vorgo::demo::DuskScene scene = vorgo::demo::makeDuskScene(r);
    // The drawable size in pixels can differ from the window size asked for, so the frame and the
    // overlay both use this one.
    auto size = win.window->drawableSize();
    auto overlay = vorgo::demo::duskOverlay(size.width, size.height);

    // Draws the whole scene at time t with a copy of its camera, whose yaw swings 4 degrees either
    // side of 32. At t = 0 that is the scene's own rotation, so the screenshot shows the view
    // makeDuskScene set up.
    auto frame = [&](float t) {
        r.beginFrame(size.width, size.height);
        vorgo::DrawCamera cam = scene.camera;
        cam.rotation = vorgo::Quat::euler(9.0f, 32.0f + 4.0f * std::sin(t), 0.0f);
        r.drawScene(scene.list, scene.environment, cam);
        r.drawOverlay(overlay);
        r.endFrame();
    };
    frame(0);
    // Captured before the swap, since the back buffer's contents are undefined afterwards.
    vorgo::Bitmap shot = r.captureFrame();
    win.window->swap();
    std::string error;
    if (!vorgo::savePng(shot, out, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %s, %zu items, %zu lights, saved %s (%dx%d)\n", argv[0],
                win.window->glDescription().c_str(), scene.list.items.size(), scene.list.lights.size(),
                out.c_str(), shot.width, shot.height);
    if (frames > 0) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            // A step of 0.05 per frame makes one full swing take about 126 frames, whatever the
            // frame rate.
            frame(static_cast<float>(i) * 0.05f);
            win.window->swap();
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d frames at %dx%d: %.1f frames per second (%.2f ms per frame), %d draw calls\n", frames,
                    size.width, size.height, frames / seconds, 1000.0 * seconds / frames, r.stats().drawCalls);
    }
    // GL errors are printed but leave the exit code at 0.
    for (const std::string& e : r.takeGlErrors()) std::fprintf(stderr, "GL: %s\n", e.c_str());
    return 0;
}
