/*
 * Draws the scene first, then gathers the UI and the heads-up line into one list of quads that
 * goes to the renderer in a single overlay call. Problems from all the painters are collected in
 * one place and handed out on request.
 */
#include "engine/render/frame_drawer.h"

#include <algorithm>

#include "engine/render/debug_draw.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_system.h"

namespace vorgo {

FrameDrawerResult FrameDrawer::create(std::filesystem::path contentDir, const RendererSettings& settings) {
    RendererResult r = Renderer::create(settings);
    if (!r.renderer) return {nullptr, r.error};
    std::unique_ptr<FrameDrawer> d(new FrameDrawer());
    d->renderer_ = std::move(r.renderer);
    // The painters are built on the renderer, so it must exist first; as the first member it is
    // also destroyed last.
    d->scene_ = std::make_unique<SceneDrawer>(*d->renderer_, contentDir);
    d->ui_ = std::make_unique<UiPainter>(*d->renderer_, contentDir);
    // A font error does not fail creation; the first takeProblems call reports it.
    d->fontProblem_ = d->ui_->fontError();
    return {std::move(d), {}};
}

void FrameDrawer::draw(World& world, const UiSystem& ui, const RenderSettings& settings, const DebugDraw* debug,
                       int width, int height, const std::string& hud) {
    renderer_->beginFrame(width, height);
    scene_->draw(world, settings, debug);
    quads_.clear();
    ui_->paint(ui, quads_);
    if (!hud.empty()) {
        OverlayQuad back;
        // As wide as the characters, not the bytes (a notice may be in Russian).
        auto chars = std::count_if(hud.begin(), hud.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
        back.rect = {4, 4, 12.0f + 9.0f * static_cast<float>(chars), 26};
        back.color = {0, 0, 0, 0.55f};
        quads_.push_back(back);
        ui_->label(hud, 10, 8, 16, {0.85f, 1, 0.6f, 1}, quads_);
    }
    renderer_->drawOverlay(quads_);
    renderer_->endFrame();
}

std::vector<std::string> FrameDrawer::takeProblems() {
    std::vector<std::string> out;
    // The exchange empties the stored text, so it is reported once.
    if (!fontProblem_.empty()) out.push_back("fonts: " + std::exchange(fontProblem_, {}));
    for (auto& e : renderer_->takeGlErrors()) out.push_back("GL: " + e);
    for (auto& e : scene_->takeProblems()) out.push_back(e);
    for (auto& e : ui_->takeProblems()) out.push_back(e);
    return out;
}

} // namespace vorgo
