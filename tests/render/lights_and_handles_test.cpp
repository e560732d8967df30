/*
 * Checks how packLights flattens a list of lights into plain float arrays, and how HandlePool
 * tells a live handle from a stale one. The light tests build their input with two small helpers,
 * pack it for a viewer position and read single array elements. The pool test shares nothing with
 * them: it runs one pool through insert, erase and reuse, each step relying on the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/handle_pool.h"
#include "engine/render/light_pack.h"

namespace vorgo {
namespace {

DrawLight point(Vec3 pos, float intensity = 1, float range = 10) {
    DrawLight l;
    l.type = LightType::Point;
    l.position = pos;
    l.intensity = intensity;
    l.range = range;
    return l;
}

DrawLight directional(Color c) {
    DrawLight l;
    l.type = LightType::Directional;
    // The length is 2, so reading -1 after packing shows that the direction was normalised.
    l.direction = {0, -2, 0};
    l.color = c;
    return l;
}

TEST(LightPacking, DirectionalFirstThenLocalWithIntensityInTheColour) {
    DrawLight spot = point({1, 2, 3}, 2.0f, 5.0f);
    spot.type = LightType::Spot;
    spot.spotAngle = 60;
    std::vector<DrawLight> lights{spot, directional({1, 0.5f, 0, 1})};
    PackedLights p = packLights(lights, {});
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(p.directional, 1);
    EXPECT_FLOAT_EQ(p.position[3], 0.0f);  // directional
    EXPECT_FLOAT_EQ(p.direction[1], -1.0f);  // normalised
    EXPECT_FLOAT_EQ(p.color[1], 0.5f);
    EXPECT_FLOAT_EQ(p.position[4 + 3], 2.0f);  // spot
    EXPECT_FLOAT_EQ(p.direction[4 + 3], 5.0f);  // range
    // The strides differ: position and direction hold four floats per light, color three and cone
    // two. So color[3] is the spot's red (1 * intensity 2) and cone[2] the cosine of half its 60
    // degrees.
    EXPECT_FLOAT_EQ(p.color[3], 2.0f);
    EXPECT_NEAR(p.cone[2], std::cos(30.0f * kDeg2Rad), 1e-6f);
    EXPECT_GT(p.cone[3], p.cone[2]);  // the inner edge is narrower
}

TEST(LightPacking, SkipsLightsThatGiveNothing) {
    DrawLight off = point({0, 0, 0});
    off.enabled = false;
    DrawLight dark = point({0, 0, 0}, 0.0f);
    DrawLight black = point({0, 0, 0});
    black.color = {0, 0, 0, 1};
    DrawLight noRange = point({0, 0, 0}, 1, 0);
    std::vector<DrawLight> lights{off, dark, black, noRange, directional({0, 0, 0, 1})};
    EXPECT_EQ(packLights(lights, {}).count, 0);
}

TEST(LightPacking, KeepsTheLightsThatMatterNearTheViewerWhenTooMany) {
    std::vector<DrawLight> lights;
    for (int i = 0; i < 3; ++i) lights.push_back(directional({1, 1, 1, 1}));
    // Twelve equal lamps in a row; the viewer stands at the far end.
    for (int i = 0; i < 12; ++i) lights.push_back(point({static_cast<float>(i) * 10.0f, 0, 0}, 1, 5));
    // The lamps stand at x = 0 to 110. The slots left after the directional lights must hold lamps
    // from x = 40 on, the eight nearest the viewer.
    PackedLights p = packLights(lights, {110, 0, 0});
    EXPECT_EQ(p.directional, kMaxDirectionalLights);
    ASSERT_EQ(p.count, kMaxPackedLights);
    for (int i = p.directional; i < p.count; ++i) EXPECT_GE(p.position[i * 4], 40.0f) << "slot " << i;
}

TEST(HandlePool, StaleHandlesReadAsGoneAfterTheSlotIsReused) {
    HandlePool<int> pool;
    auto a = pool.insert(1);
    auto b = pool.insert(2);
    EXPECT_NE(a.generation, 0u);
    ASSERT_TRUE(pool.erase(a.index, a.generation));
    EXPECT_FALSE(pool.erase(a.index, a.generation));
    auto c = pool.insert(3);
    EXPECT_EQ(c.index, a.index);  // reused
    EXPECT_EQ(pool.get(a.index, a.generation), nullptr);
    ASSERT_NE(pool.get(c.index, c.generation), nullptr);
    EXPECT_EQ(*pool.get(c.index, c.generation), 3);
    EXPECT_EQ(*pool.get(b.index, b.generation), 2);
    // Generation 0 must read as no handle even for a slot in use.
    EXPECT_EQ(pool.get(b.index, 0), nullptr);
    EXPECT_EQ(pool.get(99, 1), nullptr);
    EXPECT_EQ(pool.size(), 2u);
}

} // namespace
} // namespace vorgo
