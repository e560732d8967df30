// An SDL2 window with an OpenGL 3.3 core context, for tests, tools and the app.
// The renderer does not need this class: it only needs a current 3.3 context, so the
// app may make its window another way. Main thread only.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace vorgo {

struct WindowSettings {
    std::string title = "Vorgo";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
};

struct DrawableSize {
    int width = 0;
    int height = 0;
};

class GlWindow;

struct WindowResult {
    std::unique_ptr<GlWindow> window;  // null on failure
    std::string error;                 // why, e.g. no display or no GL 3.3
};

class GlWindow {
public:
    // Opens the window and makes its context current on this thread.
    static WindowResult create(const WindowSettings& settings);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Size in pixels of what GL draws to (may differ from the window size on high-DPI).
    DrawableSize drawableSize() const;
    void swap();
    // False if the driver refuses; adaptive vsync is tried first, then plain.
    bool setVsync(bool on);
    void makeCurrent();
    // For the app's event handling (window id, size changes); not owned by the caller.
    SDL_Window* sdlWindow() const { return window_; }
    // "renderer / version" strings of the context, for logs.
    const std::string& glDescription() const { return description_; }

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::string description_;
};

} // namespace vorgo
