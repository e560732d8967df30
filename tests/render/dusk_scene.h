// A small low-poly countryside at dusk: ground, a house with a pyramid roof, lamps,
// fences, trees and rocks in blue fog. About 200 draw items; used by the demo program
// and the tests.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace vorgo::demo {

struct DuskScene {
    DrawList list;
    Environment environment;
    DrawCamera camera;
};

// Uploads the extra meshes it needs to `renderer` (owned by the renderer from then on).
DuskScene makeDuskScene(Renderer& renderer);
std::vector<OverlayQuad> duskOverlay(int width, int height);

} // namespace vorgo::demo
