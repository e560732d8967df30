#include "engine/render/gl_window.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/gl.h"

namespace vorgo {

namespace {
// A software GL driver allocates its bins for every frame and frees them at the next:
// by default glibc hands that memory back to the kernel each time and faults it in
// again page by page, a third of the main thread's work in a drawn level. Keep it. (The
// mmap threshold is the program's to set: it keeps big freed blocks from piling up.)
void keepFrameMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}
} // namespace

WindowResult GlWindow::create(const WindowSettings& s) {
    keepFrameMemory();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return {nullptr, std::string("cannot start SDL video: ") + SDL_GetError()};
    }
    // From here on the window's destructor balances the init, also on failure.
    std::unique_ptr<GlWindow> w(new GlWindow());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  s.width, s.height, flags);
    if (!w->window_) {
        return {nullptr, std::string("cannot open a window: ") + SDL_GetError()};
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        return {nullptr, std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError()};
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) {
        return {nullptr, "OpenGL 3.3 is needed, the context has " + std::to_string(major) + "." +
                             std::to_string(minor)};
    }
    auto str = [](GLenum name) {
        const GLubyte* p = glGetString(name);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string("?");
    };
    w->description_ = str(GL_RENDERER) + " / " + str(GL_VERSION);
    w->setVsync(s.vsync);
    return {std::move(w), {}};
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DrawableSize GlWindow::drawableSize() const {
    DrawableSize d;
    SDL_GL_GetDrawableSize(window_, &d.width, &d.height);
    return d;
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

bool GlWindow::setVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void GlWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

} // namespace vorgo
