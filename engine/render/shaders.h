// GLSL sources of the renderer's passes and a compile helper. Internal.
#pragma once

#include <optional>
#include <string>

#include "engine/render/gl_objects.h"
#include "engine/render/light_pack.h"

namespace vorgo::gl {

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// What one scene program is built for. Each is a constant of its shader: a software
// rasteriser runs both sides of a branch for every pixel, so a fog it need not compute
// or a texture it need not sample still costs it unless compiled out.
struct SceneMix {
    int directional = 0, points = 0, spots = 0;
    int fog = 0;           // 0 none, 1 linear, 2 exponential, 3 exponential squared
    bool textured = false;
    int key() const { return (((textured ? 1 : 0) * 4 + fog) * 10 + directional) * 100 + points * 10 + spots; }
};

// The scene's fragment shader for that mix.
std::string sceneFragment(const SceneMix& mix);
ShaderSource sceneShader(const std::string& fragment);
ShaderSource lineShader();
ShaderSource overlayShader();
ShaderSource screenFogShader();

// Compiles and links; on failure returns nothing and puts the driver's log in `error`.
std::optional<Program> buildProgram(const ShaderSource& src, std::string& error);

} // namespace vorgo::gl
