/*
 * Checks how buildOverlay turns a list of overlay quads into one vertex array and the batches that
 * draw it. Small helpers make plain and textured quads; the tests build a geometry from such quads
 * and read its vertices or batches back. Quads keep their order and take six vertices each, so
 * quad n starts at vertex 6 * n as long as nothing before it was left out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/overlay_batch.h"

namespace vorgo {
namespace {

OverlayQuad colourQuad(float x, float y, float w, float h) {
    OverlayQuad q;
    q.rect = {x, y, w, h};
    q.color = {1, 0, 0, 1};
    return q;
}

OverlayQuad texturedQuad(std::uint32_t texture, OverlayMode mode = OverlayMode::Alpha) {
    OverlayQuad q = colourQuad(0, 0, 10, 10);
    q.mode = mode;
    q.texture = {texture, 1};
    return q;
}

std::vector<std::uint32_t> batchSizes(const OverlayGeometry& g) {
    std::vector<std::uint32_t> out;
    // Six vertices make one quad, so this turns vertex counts into quad counts.
    for (const OverlayBatch& b : g.batches) out.push_back(b.vertexCount / 6);
    return out;
}

TEST(OverlayBatch, BreaksOnlyWhenTheTextureChanges) {
    std::vector<OverlayQuad> quads{colourQuad(0, 0, 5, 5), texturedQuad(1), colourQuad(1, 1, 5, 5),
                                   texturedQuad(1, OverlayMode::Rgba), texturedQuad(2), colourQuad(2, 2, 5, 5)};
    OverlayGeometry g;
    buildOverlay(quads, g);
    // Plain quads join any batch; texture 1 spans the first four quads, texture 2 the rest.
    EXPECT_EQ(batchSizes(g), (std::vector<std::uint32_t>{4, 2}));
    EXPECT_EQ(g.batches[0].texture, (TextureHandle{1, 1}));
    EXPECT_EQ(g.batches[1].texture, (TextureHandle{2, 1}));
    // Four quads of six vertices come before the second batch, hence 24. In the same way vertex 6
    // below opens the second quad and vertex 18 the fourth.
    EXPECT_EQ(g.batches[1].firstVertex, 24u);
    // The mode travels with each vertex, so mixed quads share a draw.
    EXPECT_EQ(g.vertices[0].mode, static_cast<std::uint8_t>(OverlayMode::Color));
    EXPECT_EQ(g.vertices[6].mode, static_cast<std::uint8_t>(OverlayMode::Alpha));
    EXPECT_EQ(g.vertices[18].mode, static_cast<std::uint8_t>(OverlayMode::Rgba));
}

TEST(OverlayBatch, LeavesOutWhatCannotShow) {
    OverlayQuad empty = colourQuad(0, 0, 0, 10);
    OverlayQuad noTexture = colourQuad(0, 0, 10, 10);
    // A mode that needs an image, with the texture handle left at its default.
    noTexture.mode = OverlayMode::Rgba;
    OverlayQuad clippedAway = colourQuad(0, 0, 10, 10);
    clippedAway.clipped = true;
    clippedAway.clip = {20, 20, 5, 5};
    std::vector<OverlayQuad> quads{empty, noTexture, clippedAway};
    OverlayGeometry g;
    buildOverlay(quads, g);
    EXPECT_TRUE(g.vertices.empty());
    EXPECT_TRUE(g.batches.empty());
}

TEST(OverlayBatch, ClippingCutsRectAndUvsAlike) {
    OverlayQuad q = texturedQuad(1, OverlayMode::Rgba);
    q.rect = {10, 20, 100, 50};
    q.uv0 = {0, 0};
    q.uv1 = {1, 1};
    q.clipped = true;
    q.clip = {60, 0, 1000, 45};  // keep the right half and the top 25 of 50 pixels
    OverlayGeometry g;
    buildOverlay(std::span<const OverlayQuad>(&q, 1), g);
    ASSERT_EQ(g.vertices.size(), 6u);
    const OverlayVertex& topLeft = g.vertices[0];
    const OverlayVertex& bottomRight = g.vertices[2];
    EXPECT_FLOAT_EQ(topLeft.x, 60);
    EXPECT_FLOAT_EQ(topLeft.y, 20);
    EXPECT_FLOAT_EQ(bottomRight.x, 110);
    EXPECT_FLOAT_EQ(bottomRight.y, 45);
    // In x, 50 of the 100 pixels are cut from the left, so u starts at 50 / 100. In y, 25 of the
    // 50 are cut from the bottom, so v ends at 25 / 50.
    EXPECT_FLOAT_EQ(topLeft.u, 0.5f);
    EXPECT_FLOAT_EQ(topLeft.v, 0.0f);
    EXPECT_FLOAT_EQ(bottomRight.u, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.v, 0.5f);
}

TEST(OverlayBatch, ColoursBecomeClampedBytes) {
    OverlayQuad q = colourQuad(0, 0, 1, 1);
    q.color = {2.0f, -1.0f, 0.5f, 1.0f};
    OverlayGeometry g;
    buildOverlay(std::span<const OverlayQuad>(&q, 1), g);
    ASSERT_FALSE(g.vertices.empty());
    EXPECT_EQ(g.vertices[0].r, 255);
    EXPECT_EQ(g.vertices[0].g, 0);
    // 0.5 * 255 is 127.5, which has to round up to 128 and not be cut to 127.
    EXPECT_EQ(g.vertices[0].b, 128);
    EXPECT_EQ(g.vertices[0].a, 255);
}

} // namespace
} // namespace vorgo
