// One drawn frame of the game: the scene through its cameras, then the UI, then an
// optional heads-up line (frame rate). Owns the renderer and the painters; create it
// with a current GL 3.3 context and destroy it before the context goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_drawer.h"
#include "engine/render/ui_painter.h"

namespace vorgo {

class World;
class UiSystem;
class DebugDraw;
struct RenderSettings;

class FrameDrawer;

struct FrameDrawerResult {
    std::unique_ptr<FrameDrawer> drawer;  // null on failure
    std::string error;
};

class FrameDrawer {
public:
    static FrameDrawerResult create(std::filesystem::path contentDir, const RendererSettings& settings = {});

    // Draws into the current drawable of `width` x `height` pixels; the caller swaps.
    void draw(World& world, const UiSystem& ui, const RenderSettings& settings, const DebugDraw* debug, int width,
              int height, const std::string& hud = {});
    // The frame just drawn, before the swap.
    Bitmap capture() { return renderer_->captureFrame(); }

    // GL errors and content problems (missing textures, fonts) since the last call.
    std::vector<std::string> takeProblems();
    Renderer& renderer() { return *renderer_; }

private:
    FrameDrawer() = default;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<UiPainter> ui_;
    std::vector<OverlayQuad> quads_;
    std::string fontProblem_;
};

} // namespace vorgo
