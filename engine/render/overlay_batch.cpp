/*
 * Walks the quads once, cutting each to its clip rectangle and appending two triangles to the last
 * batch, which stays open until a quad brings a different texture. Colour and mode travel in the
 * vertices, so a batch has only a vertex range and one texture to remember. Draw order is the
 * order of the quads.
 */
#include "engine/render/overlay_batch.h"

#include <algorithm>
#include <cmath>

namespace vorgo {
namespace {

std::uint8_t toByte(float c) {
    return static_cast<std::uint8_t>(std::lround(clamp(c, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void buildOverlay(std::span<const OverlayQuad> quads, OverlayGeometry& out) {
    out.vertices.clear();
    out.batches.clear();
    for (const OverlayQuad& q : quads) {
        const bool textured = q.mode != OverlayMode::Color;
        if (textured && !q.texture.valid()) continue;

        float x0 = q.rect.x, y0 = q.rect.y;
        float x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
        // Written as a negation so that a NaN edge drops the quad too: every comparison with NaN
        // is false.
        if (!(x1 > x0 && y1 > y0)) continue;
        float u0 = q.uv0.x, v0 = q.uv0.y, u1 = q.uv1.x, v1 = q.uv1.y;
        if (q.clipped) {
            float cx0 = std::max(x0, q.clip.x), cy0 = std::max(y0, q.clip.y);
            float cx1 = std::min(x1, q.clip.x + q.clip.width);
            float cy1 = std::min(y1, q.clip.y + q.clip.height);
            if (!(cx1 > cx0 && cy1 > cy0)) continue;
            // Cut the uvs in the same proportion as the rect.
            auto remap = [](float p, float a, float b, float ta, float tb) {
                // A rect from 0 to 100 with u from 0 to 1, cut at 25, gets u = 0.25. b - a is
                // above 0 because empty rects were skipped earlier.
                return ta + (tb - ta) * (p - a) / (b - a);
            };
            float nu0 = remap(cx0, x0, x1, u0, u1), nu1 = remap(cx1, x0, x1, u0, u1);
            float nv0 = remap(cy0, y0, y1, v0, v1), nv1 = remap(cy1, y0, y1, v0, v1);
            x0 = cx0; x1 = cx1; y0 = cy0; y1 = cy1;
            u0 = nu0; u1 = nu1; v0 = nv0; v1 = nv1;
        }

        // A batch opened by plain colour takes the texture of the first textured quad to join it:
        // colour, A, colour, B makes two batches.
        if (out.batches.empty() ||
            (textured && out.batches.back().texture.valid() && out.batches.back().texture != q.texture)) {
            OverlayBatch b;
            b.firstVertex = static_cast<std::uint32_t>(out.vertices.size());
            out.batches.push_back(b);
        }
        OverlayBatch& batch = out.batches.back();
        if (textured) batch.texture = q.texture;

        const std::uint8_t r = toByte(q.color.r), g = toByte(q.color.g), b = toByte(q.color.b),
                           a = toByte(q.color.a);
        const auto mode = static_cast<std::uint8_t>(q.mode);
        auto vert = [&](float x, float y, float u, float v) {
            out.vertices.push_back({x, y, u, v, r, g, b, a, mode, {0, 0, 0}});
        };
        vert(x0, y0, u0, v0);
        vert(x1, y0, u1, v0);
        vert(x1, y1, u1, v1);
        vert(x0, y0, u0, v0);
        vert(x1, y1, u1, v1);
        vert(x0, y1, u0, v1);
        batch.vertexCount += 6;
    }
}

} // namespace vorgo
