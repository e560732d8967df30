// Turns overlay quads into triangles and draw batches on the CPU. Clipping is done
// here (rect and uvs cut to the clip rectangle), so batches break only when the
// texture changes; plain-colour quads join whatever batch is open.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/render_types.h"

namespace vorgo {

struct OverlayVertex {
    float x, y;  // drawable pixels, top-left origin
    float u, v;
    std::uint8_t r, g, b, a;
    std::uint8_t mode;  // OverlayMode
    std::uint8_t pad[3];
};
static_assert(sizeof(OverlayVertex) == 24);

struct OverlayBatch {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    TextureHandle texture;  // none when the batch holds only plain colour
};

struct OverlayGeometry {
    std::vector<OverlayVertex> vertices;  // six per visible quad
    std::vector<OverlayBatch> batches;
};

// Rebuilds `out` from `quads` in order. Quads that are empty or clipped away, and
// textured quads without a valid texture, are left out.
void buildOverlay(std::span<const OverlayQuad> quads, OverlayGeometry& out);

} // namespace vorgo
