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

// The scene's fragment shader for so many directional, point and spot lights.
std::string sceneFragment(int directional, int points, int spots);
ShaderSource sceneShader(const std::string& fragment);
ShaderSource lineShader();
ShaderSource overlayShader();
ShaderSource screenFogShader();

// Compiles and links; on failure returns nothing and puts the driver's log in `error`.
std::optional<Program> buildProgram(const ShaderSource& src, std::string& error);

} // namespace vorgo::gl
