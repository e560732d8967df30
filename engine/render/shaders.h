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

ShaderSource sceneShader();
ShaderSource lineShader();
ShaderSource overlayShader();
ShaderSource screenFogShader();

// Compiles and links; on failure returns nothing and puts the driver's log in `error`.
std::optional<Program> buildProgram(const ShaderSource& src, std::string& error);

} // namespace vorgo::gl
