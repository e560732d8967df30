// The windowed run: an SDL2 window with an OpenGL 3.3 context, events into Input and the
// UI, frames of real elapsed time, and drawing. Headless runs never come here, so they
// open no window and make no GL call.
//
// Keys of the window itself: F11 full screen on and off, F12 a screenshot into the data
// folder, F3 the frame rate and frame time. The close button and World::quitRequested
// end the run.
//
// The mouse is captured (SDL relative mode: cursor hidden, motion only) in the frames that
// follow a frame in which the game held Input::cursor(); a lost focus frees it at once.
// While captured, motion goes to the cursor capture in look pixels (half a pixel for each
// unit the mouse reports) and the left button is pointer 0 at the middle of the view.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorgo {

class Runtime;
class InputScript;

struct WindowRunOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::optional<long> frames;                      // stop after this many frames
    std::optional<float> fixedDt;                    // a fixed frame time instead of the clock
    std::optional<std::filesystem::path> screenshot; // saved from the last frame when `frames` ends
    std::vector<std::pair<long, std::filesystem::path>> shots; // PNGs of frame N (1 = the first)
    std::filesystem::path dataDir;                   // where F12 puts screenshots
    const InputScript* script = nullptr;
    float maxFrameTime = 0.1f;                       // a stall feeds at most this into a frame
};

// Runs until the window closes, the game quits or `frames` is reached. Returns the
// process exit code: 0, or 1 when the window, the context or the screenshot fails.
int runWindowed(Runtime& runtime, const WindowRunOptions& options);

} // namespace vorgo
