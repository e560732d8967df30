/*
 * Checks where elements land for given anchors, pivots, offsets and screen sizes. The table test
 * sets up the canvas, places one element, perhaps inside a parent, and compares its rectangle both
 * in canvas units and in screen pixels. The other tests cover the canvas's shrink mode and the way
 * back from a screen point to an anchored position. The expected numbers rest on a 1280x720
 * reference size.
 */
#include <cmath>

#include "ui_fixture.h"

namespace vorgo::test {
namespace {

using Rect = RectTransform::Rect;

// Compares with a tolerance because scaled positions are floats; `what` tells which of the two
// rectangles was wrong.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// The two expected rectangles differ in scale and in y direction, so a y-flip error shows in
// `screen` even when `canvasUnits` is right.
struct LayoutCase {
    const char* name;
    int screenW, screenH;
    float match;
    bool nested;          // child of `parent` instead of the canvas
    Box parent, box;
    Rect canvasUnits;     // y up, from the canvas's bottom left
    Rect screen;          // px, from the top left
};

// UiFixture already derives from testing::Test, so this adds only the parameter interface;
// TestWithParam would bring in a second Test base.
class RectLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesByAnchorsPivotPositionAndSize) {
    const LayoutCase& c = GetParam();
    canvas->getComponent<Canvas>()->matchWidthOrHeight = c.match;
    ui.setScreenSize(c.screenW, c.screenH);
    GameObject* host = c.nested ? element(canvas, "Parent", c.parent) : canvas;
    auto* rt = element(host, "Box", c.box)->getComponent<RectTransform>();
    expectRect(rt->rect(), c.canvasUnits, "canvas units");
    expectRect(rt->screenRect(), c.screen, "screen");
    EXPECT_NEAR(rt->width(), c.canvasUnits.width, 0.01f);
}

// Match 0.5 takes the geometric mean of the two ratios: sqrt(720/1280 * 1600/720). The 720s
// cancel, leaving sqrt(1.25), about 1.118 px per unit.
const float kPhone = std::sqrt(1600.0f / 1280.0f);   // 720x1600 at match 0.5

// In nestedInCorner the parent's left edge is 1280 - 20 - 400 = 860 and its bottom is 20. The box
// is centred at 20 + 100 + 5 = 125, so its bottom is 105, and from the top of the screen that is
// 720 - 105 - 40 = 575. In tallPhoneMatchWidth the scale is 720/1280 = 0.5625 and the canvas is
// 1600/0.5625 = 2844.44 units high.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", 1280, 720, 0.5f, false, {}, {}, {590, 310, 100, 100}, {590, 310, 100, 100}},
        LayoutCase{"stretchWithMargin", 1280, 720, 0.5f, false, {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20}},
                   {10, 10, 1260, 700}, {10, 10, 1260, 700}},
        LayoutCase{"topLeftPivot", 1280, 720, 0.5f, false, {}, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 50}},
                   {10, 660, 200, 50}, {10, 10, 200, 50}},
        LayoutCase{"offCentrePivot", 1280, 720, 0.5f, false, {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {40, 0}, {100, 100}},
                   {655, 285, 100, 100}, {655, 335, 100, 100}},
        LayoutCase{"nestedInCorner", 1280, 720, 0.5f, true, {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {400, 200}},
                   {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 5}, {0, 40}}, {860, 105, 400, 40}, {860, 575, 400, 40}},
        LayoutCase{"fullHdScalesByOneAndAHalf", 1920, 1080, 0.5f, false, {}, {}, {590, 310, 100, 100}, {885, 465, 150, 150}},
        LayoutCase{"fullHdStretch", 1920, 1080, 0.5f, false, {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}},
                   {0, 0, 1280, 720}, {0, 0, 1920, 1080}},
        LayoutCase{"tallPhoneBlend", 720, 1600, 0.5f, false, {}, {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 100}},
                   {20, 20, 200, 100}, {20 * kPhone, 1600 - 120 * kPhone, 200 * kPhone, 100 * kPhone}},
        LayoutCase{"tallPhoneStretch", 720, 1600, 0.5f, false, {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}},
                   {0, 0, 720 / kPhone, 1600 / kPhone}, {0, 0, 720, 1600}},
        LayoutCase{"tallPhoneMatchWidth", 720, 1600, 0.0f, false, {}, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {400, 100}},
                   {440, 2644.44f, 400, 100}, {247.5f, 56.25f, 225, 56.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A shrinking canvas keeps its whole reference size on screen, whatever the screen's shape.
TEST_F(UiFixture, AShrinkingCanvasFitsItsReferenceSizeOnEveryScreen) {
    // The scale is the smaller of w/1280 and h/720. For 1024x768 that is min(0.8, 1.067) = 0.8,
    // and for 2560x1080 it is min(2, 1.5) = 1.5.
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1280, 720, 1}, {1024, 768, 0.8f}, {2560, 1080, 1.5f}, {720, 1600, 0.5625f}};
    auto* c = canvas->getComponent<Canvas>();
    c->shrink = true;
    // Centred and exactly as large as the reference size, so it stays on screen only if the full
    // reference area does.
    auto* whole = element(canvas, "Whole", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1280, 720}})
                      ->getComponent<RectTransform>();
    for (const Case& k : cases) {
        // The element is not rebuilt between rows, so its rectangle has to follow the new screen
        // size.
        ui.setScreenSize(k.w, k.h);
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h;
        const Rect r = whole->screenRect();
        EXPECT_GE(r.x, -0.01f) << k.w << "x" << k.h;
        EXPECT_GE(r.y, -0.01f) << k.w << "x" << k.h;
        EXPECT_LE(r.x + r.width, k.w + 0.01f) << k.w << "x" << k.h;
        EXPECT_LE(r.y + r.height, k.h + 0.01f) << k.w << "x" << k.h;
    }
}

TEST_F(UiFixture, ScreenPositionMovesThePivotUnderAPoint) {
    ui.setScreenSize(1920, 1080);
    // The anchor is the bottom-left corner and the pivot the centre, so anchoredPosition is the
    // centre's distance from that corner. For x, 300 px / 1.5 gives 200 units.
    auto* rt = element(canvas, "Ring", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {200, 200}})->getComponent<RectTransform>();
    rt->setScreenPosition({300, 900});
    EXPECT_NEAR(rt->screenPosition().x, 300, 0.01f);
    EXPECT_NEAR(rt->screenPosition().y, 900, 0.01f);
    // 1080 - 900 = 180 px up, at 1.5 px per unit.
    EXPECT_NEAR(rt->anchoredPosition.x, 200, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition.y, 120, 0.01f);
}

} // namespace
} // namespace vorgo::test
