// What tests that open GL windows do around the driver.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/gl_window.h"

namespace vorgo::testing {

// Before the first window: no shader cache. Its disk thread, still winding down at exit,
// can crash LeakSanitizer's thread scan, and tests should leave no files behind anyway.
inline void quietGlDriver() { setenv("MESA_SHADER_CACHE_DISABLE", "true", 1); }

// Mesa's driver is unloaded when the last window goes and loaded afresh for the next
// one; pin the loaded driver libraries once a context exists, so every test after the
// first reuses them and sanitizer reports name the driver's frames.
inline void pinGlDriver() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string n = info->dlpi_name ? info->dlpi_name : "";
            if (n.find("dri") != std::string::npos || n.find("gallium") != std::string::npos ||
                n.find("LLVM") != std::string::npos || n.find("libGL") != std::string::npos)
                static_cast<std::vector<std::string>*>(out)->push_back(n);
            return 0;
        },
        &names);
    // Outside the walk: dlopen takes the loader's lock.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// A fixed-size test window without vsync, the driver quietened before and pinned after;
// no window (no display, no GL 3.3) leaves `window` null with the reason.
inline WindowResult openTestWindow(const char* title, int width, int height) {
    WindowSettings ws;
    ws.title = title;
    ws.width = width;
    ws.height = height;
    ws.vsync = false;
    ws.resizable = false;
    quietGlDriver();
    WindowResult w = GlWindow::create(ws);
    if (w.window) pinGlDriver();
    return w;
}

} // namespace vorgo::testing
