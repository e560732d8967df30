// Draws the world's 3D side: every active camera (by depth) sees the enabled mesh
// renderers of active objects with their materials, the enabled lights, the scene's fog
// and ambient light, the camera's screen fog, and this frame's debug lines.
// Needs the renderer's context current; main thread only.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/render_types.h"

namespace vorgo {

class World;
class Renderer;
class DebugDraw;
struct RenderSettings;

class SceneDrawer {
public:
    // Textures are files under `contentDir`.
    SceneDrawer(Renderer& renderer, std::filesystem::path contentDir);

    // Fills the draw list from the world (lights included); public for tests.
    void collect(World& world, DrawList& out);
    // Draws every active camera; with none, the screen shows the scene's fog colour.
    // Returns the number of cameras drawn.
    int draw(World& world, const RenderSettings& settings, const DebugDraw* debug);

    // Textures that failed to load, each told once.
    std::vector<std::string> takeProblems() { return std::exchange(problems_, {}); }

private:
    TextureHandle texture(const std::string& path);

    Renderer& renderer_;
    std::filesystem::path contentDir_;
    DrawList list_;
    std::set<std::string> reported_;
    std::vector<std::string> problems_;
};

} // namespace vorgo
