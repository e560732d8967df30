// Drawing under a real GL context (Xvfb with Mesa in CI). Without a display every test
// here is skipped.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <string>
#include <vector>

#include "dusk_scene.h"
#include "engine/render/gl.h"
#include "engine/render/gl_window.h"
#include "gl_test_env.h"
#include "engine/render/renderer.h"

namespace vorgo {
namespace {

// Several tests probe fixed pixels worked out for this size, such as 37 rows off the middle or
// column 130, so a change here means working those out again.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

float brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }

// Compares channel by channel and ignores alpha. The default tolerance of 0.05 is about 13 steps
// of 255, room for rounding and filtering but not for a wrong colour.
bool near(Color a, Color b, float eps = 0.05f) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
}

std::string str(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Holds one window, one renderer and the scene to draw. A test fills list_, env_ and camera_,
// calls frame() and looks at single pixels of the bitmap it returns. GoogleTest builds a new
// fixture for each test, so settings changed in one test don't reach the next, but within a test
// they stay until set back.
class Drawing : public ::testing::Test {
protected:
    // The window comes first because the renderer needs its GL context. A skip or a failed
    // assertion leaves this method early and the test body doesn't run, but TearDown still does,
    // so it has to cope with a null renderer_.
    void SetUp() override {
        WindowResult w = testing::openTestWindow("render test", kWidth, kHeight);
        if (!w.window) GTEST_SKIP() << "no OpenGL 3.3 window here (" << w.error << ")";
        window_ = std::move(w.window);
        RendererSettings rs;
        rs.checkGlErrors = true;
        RendererResult r = Renderer::create(rs);
        ASSERT_TRUE(r.renderer) << r.error;
        renderer_ = std::move(r.renderer);
        size_ = window_->drawableSize();
        camera_.clearColor = kBlack;
    }

    // Any GL error still waiting here fails the test, so a test that causes one has to take it
    // from the renderer itself. The renderer goes before the window, while the context that owns
    // its GL objects still exists.
    void TearDown() override {
        if (renderer_) {
            EXPECT_EQ(renderer_->takeGlErrors(), std::vector<std::string>{});
        }
        renderer_.reset();
        window_.reset();
    }

    // A unit box centred on pos, so its near face is 0.5 closer to a camera looking along z: a box
    // at z = 3 shows its face at 2.5. Unlit is the default here, so that the pixel read back is
    // the material's colour without any light setup.
    DrawItem box(Vec3 pos, Color c, bool unlit = true) {
        DrawItem it;
        it.mesh = renderer_->builtinMesh(BuiltinMesh::Box);
        it.model = Mat4::trs(pos, Quat{}, Vec3::one());
        it.material.color = c;
        it.material.unlit = unlit;
        return it;
    }

    // Draws one whole frame in the order the renderer expects: begin, scene, overlay, end. The
    // capture comes after the overlay so that both are in the picture, and before the swap, after
    // which GL leaves the back buffer's content undefined.
    Bitmap frame(std::span<const OverlayQuad> overlay = {}) {
        renderer_->beginFrame(size_.width, size_.height);
        renderer_->drawScene(list_, env_, camera_);
        renderer_->drawOverlay(overlay);
        Bitmap img = renderer_->captureFrame();
        renderer_->endFrame();
        window_->swap();
        return img;
    }

    Color centre(const Bitmap& img) { return img.at(img.width / 2, img.height / 2); }

    // Declared before renderer_, so that even without TearDown the members are destroyed in the
    // right order, the renderer first.
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    DrawableSize size_;
    DrawList list_;
    Environment env_;
    DrawCamera camera_;
};

// --- materials -------------------------------------------------------------------

TEST_F(Drawing, RedBoxAheadFillsTheMiddleAndLeavesTheCornersClear) {
    struct Case {
        const char* name;
        DrawMaterial material;
    };
    DrawMaterial unlit;
    unlit.color = kRed;
    unlit.unlit = true;
    DrawMaterial emissive;  // black surface, no lights, red glow
    emissive.color = kBlack;
    emissive.emissive = kRed;
    // With black ambient and no lights, the emissive case can get its red from nothing but the
    // glow.
    env_.ambient = kBlack;
    for (const Case& c : {Case{"unlit", unlit}, Case{"emissive", emissive}}) {
        SCOPED_TRACE(c.name);
        list_.items = {box({0, 0, 3}, kRed)};
        // Replaces the whole material box() set, so the red passed to box() plays no part in the
        // result.
        list_.items[0].material = c.material;
        Bitmap img = frame();
        EXPECT_TRUE(near(centre(img), kRed)) << str(centre(img));
        EXPECT_TRUE(near(img.at(0, 0), kBlack)) << str(img.at(0, 0));
    }
}

TEST_F(Drawing, BlendedItemsMixWithWhatIsBehind) {
    DrawItem back = box({0, 0, 6}, kBlue);
    // Five units wide and high, so the wall lies behind the middle pixel and everything around it.
    back.model = Mat4::trs({0, 0, 6}, Quat{}, {5, 5, 1});
    DrawItem glass = box({0, 0, 3}, {1, 0, 0, 0.5f});
    list_.items = {glass, back};  // listed first, still drawn after the opaque wall
    Color c = centre(frame());
    // Half of the glass's red over half of the wall's blue gives (0.5, 0, 0.5). Drawn in list
    // order, the wall would fail the depth test behind the glass or cover it, and the mix would be
    // lost.
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);
}

TEST_F(Drawing, TexturesShowTheirImageTheRightWayUp) {
    // Top row red, bottom row green: a face seen straight on shows red above green.
    Bitmap img;
    img.width = 1;
    img.height = 2;
    // Four bytes a pixel, rows from the top down: red first, then green.
    img.pixels = {255, 0, 0, 255, 0, 255, 0, 255};
    const std::string path = std::string(VORGO_TEST_OUTPUT_DIR) + "/two_rows.png";
    ASSERT_TRUE(savePng(img, path));
    std::string error;
    auto tex = renderer_->loadTexture(path, &error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(renderer_->loadTexture(path), tex);  // cached
    // A failed load has to return nothing and name the path in the error.
    EXPECT_FALSE(renderer_->loadTexture(path + ".missing", &error));
    EXPECT_NE(error.find(".missing"), std::string::npos);

    // The centre is at 1.2, so the face is at 0.7. The white material leaves the texture's colours
    // as they are.
    DrawItem wall = box({0, 0, 1.2f}, {1, 1, 1, 1});
    wall.material.texture = *tex;
    list_.items = {wall};
    Bitmap shot = frame();
    // The face is 0.7 ahead: the texel centres (0.25 above and below) land 37 pixels off the middle.
    Color top = shot.at(kWidth / 2, kHeight / 2 - 37), bottom = shot.at(kWidth / 2, kHeight / 2 + 37);
    // The probes sit on the texel centres, where linear filtering gives one texel's colour alone.
    // An upside-down image would swap the two results.
    EXPECT_GT(top.r, 0.8f) << str(top);
    EXPECT_LT(top.g, 0.2f) << str(top);
    EXPECT_GT(bottom.g, 0.8f) << str(bottom);
    EXPECT_LT(bottom.r, 0.2f) << str(bottom);
}

TEST_F(Drawing, WindingDecidesWhichSideIsDrawn) {
    // One triangle around the view centre, 2 units ahead, facing the camera by the rule.
    Vec3 a{-1, -1, 2}, b{0, 1, 2}, c{1, -1, 2};
    Vec3 towardCamera{0, 0, -1};
    // b - a is (1, 2, 0) and c - a is (2, 0, 0), so their cross product is (0, 0, -4), pointing
    // back at the camera. This guards the setup: if it failed, the cases below would have front
    // and back exchanged.
    ASSERT_GT(dot(cross(b - a, c - a), towardCamera), 0.0f);
    struct Case {
        const char* name;
        bool reversed, doubleSided, visible;
    };
    for (const Case& k : {Case{"front", false, false, true}, Case{"back", true, false, false},
                          Case{"back_double_sided", true, true, true}}) {
        SCOPED_TRACE(k.name);
        MeshData tri;
        tri.vertices = {{a, towardCamera, {0, 0}}, {b, towardCamera, {0.5f, 1}}, {c, towardCamera, {1, 0}}};
        // Swapping two indices turns the triangle round while the positions and normals stay the
        // same, so only the winding can decide the outcome.
        tri.indices = k.reversed ? std::vector<std::uint32_t>{0, 2, 1} : std::vector<std::uint32_t>{0, 1, 2};
        MeshHandle mesh = renderer_->createMesh(tri);
        ASSERT_TRUE(mesh.valid());
        DrawItem it = box({}, kGreen);
        it.mesh = mesh;
        // The vertices are already given in world space, so the box's transform is replaced by the
        // identity.
        it.model = Mat4::identity();
        it.material.doubleSided = k.doubleSided;
        list_.items = {it};
        EXPECT_EQ(near(centre(frame()), kGreen), k.visible);
        renderer_->destroyMesh(mesh);
        EXPECT_FALSE(renderer_->isValid(mesh));
    }
}

TEST_F(Drawing, BadMeshesAndStaleHandlesAreRefusedNotDrawn) {
    MeshData bad;
    bad.vertices = {{}, {}, {}};
    // Index 3 points past the three vertices, whose valid indices are 0 to 2.
    bad.indices = {0, 1, 3};
    EXPECT_FALSE(renderer_->createMesh(bad).valid());
    EXPECT_FALSE(renderer_->createMesh(MeshData{}).valid());
    MeshHandle gone = renderer_->createMesh(makeBox());
    // From here on gone is a handle with no mesh behind it, used again below for the stale item.
    renderer_->destroyMesh(gone);
    renderer_->destroyMesh(renderer_->builtinMesh(BuiltinMesh::Box));  // built-ins stay
    EXPECT_TRUE(renderer_->isValid(renderer_->builtinMesh(BuiltinMesh::Box)));

    DrawItem stale = box({0, 0, 3}, kRed);
    stale.mesh = gone;
    DrawItem hiddenLayer = box({0, 0, 3}, kRed);
    hiddenLayer.layer = 5;
    // Clears bit 5 and leaves the others set, so the camera sees every layer except the one
    // hiddenLayer is on.
    camera_.cullingMask = ~(1u << 5);
    list_.items = {stale, hiddenLayer};
    // Both items stand where the middle pixel looks, so if either were drawn it would turn red.
    EXPECT_TRUE(near(centre(frame()), kBlack));
    EXPECT_EQ(renderer_->stats().itemsDrawn, 0);
}

// --- fog and lights ----------------------------------------------------------------

TEST_F(Drawing, FogTakesOverWithDistance) {
    const Color fog{0.3f, 0.4f, 0.6f, 1};
    env_.fog = {true, fog, FogMode::Linear, 5.0f, 50.0f};
    // The farthest box reaches from 200 to 240 and has to stay inside the view for the fog to be
    // what changes its colour.
    camera_.farPlane = 500;
    struct Case {
        const char* name;
        float distance;
        bool fogOn;
        Color expected;
    };
    // Linear fog runs from 5 to 50. At 3 there is none and at 200 it is complete. At 27.5 it is
    // (27.5 - 5) / (50 - 5) = 0.5, so red and fog mix evenly to (0.65, 0.2, 0.3).
    for (const Case& c : {Case{"near", 3, true, kRed}, Case{"far", 200, true, fog}, Case{"half", 27.5f, true,
                          {0.65f, 0.2f, 0.3f, 1}}, Case{"far_without_fog", 200, false, kRed}}) {
        SCOPED_TRACE(c.name);
        env_.fog.enabled = c.fogOn;
        DrawItem it = box({0, 0, c.distance}, kRed);
        float s = c.distance * 0.2f;  // stay big on screen
        // Moved back by half its size so that the near face, which the middle pixel sees, is
        // exactly at the case's distance. For 27.5 the size is 5.5, the centre 30.25 and the face
        // 27.5.
        it.model = Mat4::trs({0, 0, c.distance + s * 0.5f}, Quat{}, {s, s, s});
        list_.items = {it};
        Color got = centre(frame());
        EXPECT_TRUE(near(got, c.expected)) << str(got);
        EXPECT_EQ(renderer_->stats().itemsDrawn, 1) << "what the camera cannot see is not drawn";
    }
}

TEST_F(Drawing, WhatAWallHidesIsLeftOutAndThePictureStaysTheSame) {
    env_.ambient = {0.2f, 0.2f, 0.2f, 1};
    DrawLight lamp;
    lamp.position = {0.5f, 1, 2};
    lamp.range = 30;
    list_.lights = {lamp};
    DrawItem wall = box({0, 0, 5}, kBlue, false);
    wall.model = Mat4::trs({0, 0, 5}, Quat{}, {3, 8, 0.2f}); // leaves both sides of the view open
    DrawItem behind = box({0, 0, 9}, kRed, false);
    DrawItem glassBehind = box({-0.3f, 0.5f, 12}, {1, 0, 0, 0.5f}, false);
    // Seen from the camera, the wall's near face ends at a slope of 1.5 / 4.9 = 0.31. This box
    // spans slopes from 2.5 / 9.5 = 0.26 to 3.5 / 8.5 = 0.41, so part of it shows and it must not
    // be left out.
    DrawItem peeking = box({3, 0, 9}, kRed, false);     // partly past the wall's edge
    DrawItem ahead = box({0.4f, -0.3f, 3}, kGreen, false);
    list_.items = {behind, wall, glassBehind, peeking, ahead};

    Bitmap culled = frame();
    // Hidden are behind and glassBehind; drawn are the wall, peeking and ahead.
    EXPECT_EQ(renderer_->stats().itemsHidden, 2);
    EXPECT_EQ(renderer_->stats().itemsDrawn, 3);

    RendererSettings everything;
    everything.occlusionCulling = false;
    // A second renderer in the same context draws the same list without culling. The mesh handles
    // in the list came from renderer_, so this works only because built-in meshes have the same
    // handles in both.
    RendererResult plain = Renderer::create(everything);
    ASSERT_TRUE(plain.renderer) << plain.error;
    plain.renderer->beginFrame(size_.width, size_.height);
    plain.renderer->drawScene(list_, env_, camera_);
    Bitmap full = plain.renderer->captureFrame();
    plain.renderer->endFrame();
    EXPECT_EQ(plain.renderer->stats().itemsHidden, 0);
    EXPECT_EQ(plain.renderer->stats().itemsDrawn, 5);
    EXPECT_EQ(plain.renderer->takeGlErrors(), std::vector<std::string>{});
    ASSERT_EQ(full.pixels.size(), culled.pixels.size());
    // Compared byte for byte and not with a tolerance, because an item that is wholly hidden can't
    // contribute to any pixel.
    EXPECT_TRUE(full.pixels == culled.pixels) << "leaving hidden items out changes no pixel";
    // Ambient light alone gives the red box 0.2 in red, above the 0.15 asked for, while the blue
    // wall, the green box and the black background have no red to count. Without this check the
    // two pictures could match with the peeking box missing from both.
    int red = 0; // the peeking box shows past the wall
    for (int y = 0; y < culled.height; ++y)
        for (int x = 0; x < culled.width; ++x) red += culled.at(x, y).r > 0.15f && culled.at(x, y).g < 0.1f && culled.at(x, y).b < 0.1f;
    EXPECT_GT(red, 0);
}

TEST_F(Drawing, LightsBrightenWhatTheyReach) {
    env_.ambient = {0.1f, 0.1f, 0.1f, 1};
    // Sets every field for every type, so cases pass zeros for what their type doesn't use, such
    // as a range of 0 for the sun, which must still light the box.
    auto lightAt = [](LightType type, Vec3 pos, Vec3 dir, float intensity, float range) {
        DrawLight l;
        l.type = type;
        l.position = pos;
        l.direction = dir;
        l.intensity = intensity;
        l.range = range;
        l.spotAngle = 40;
        return l;
    };
    // The lit box's near face looks at the camera (-z) at z = 2.5.
    list_.items = {box({0, 0, 3}, {1, 1, 1, 1}, false)};
    // The baseline for all cases below: a white box under 0.1 ambient and no lights reads about
    // 0.1.
    const float ambientOnly = brightness(centre(frame()));
    EXPECT_NEAR(ambientOnly, 0.1f, 0.03f);

    struct Case {
        const char* name;
        DrawLight light;
        bool brighter;
    };
    DrawLight disabled = lightAt(LightType::Point, {0, 0, 1}, {}, 1, 10);
    disabled.enabled = false;
    // How the dark cases miss the face at z = 2.5: the light at z = -5 is 7.5 away with a range of
    // 3, the one at z = 5 is on the far side of the box, and the spot aside points about 79
    // degrees off the view axis, far outside its 40 degree cone.
    const Case cases[] = {
        {"point_in_range", lightAt(LightType::Point, {0, 0, 1}, {}, 1, 10), true},
        {"point_out_of_range", lightAt(LightType::Point, {0, 0, -5}, {}, 1, 3), false},
        {"point_behind_the_face", lightAt(LightType::Point, {0, 0, 5}, {}, 1, 10), false},
        {"point_disabled", disabled, false},
        {"point_zero_intensity", lightAt(LightType::Point, {0, 0, 1}, {}, 0, 10), false},
        {"sun_onto_the_face", lightAt(LightType::Directional, {}, {0, 0, 1}, 1, 0), true},
        {"sun_from_behind", lightAt(LightType::Directional, {}, {0, 0, -1}, 1, 0), false},
        {"spot_at_the_face", lightAt(LightType::Spot, {0, 0, 0}, {0, 0, 1}, 1, 10), true},
        {"spot_aside", lightAt(LightType::Spot, {0, 0, 0}, {1, 0, 0.2f}, 1, 10), false},
    };
    float pointOne = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list_.lights = {c.light};
        float b = brightness(centre(frame()));
        if (c.brighter) EXPECT_GT(b, ambientOnly + 0.1f);
        else EXPECT_NEAR(b, ambientOnly, 0.02f);
        // Kept for the comparison with twice the intensity after the loop.
        if (std::string(c.name) == "point_in_range") pointOne = b;
    }
    list_.lights = {lightAt(LightType::Point, {0, 0, 1}, {}, 2, 10)};
    EXPECT_GT(brightness(centre(frame())), pointOne + 0.1f) << "twice the intensity";

    // Lights of every kind add up, whichever program their mix needs; one whose range
    // ends short of the box changes nothing.
    const DrawLight dim[] = {lightAt(LightType::Point, {0, 0, 1}, {}, 0.3f, 10),
                             lightAt(LightType::Directional, {}, {0, 0, 1}, 0.3f, 0),
                             lightAt(LightType::Spot, {0, 0, 0}, {0, 0, 1}, 0.3f, 10),
                             lightAt(LightType::Point, {0.5f, 0, 1}, {}, 0.2f, 10)};
    float sum = ambientOnly;
    for (const DrawLight& l : dim) {
        list_.lights = {l};
        // Each frame with a single light contains the ambient part too, so it is taken off again;
        // sum then holds ambient once plus what each light adds.
        sum += brightness(centre(frame())) - ambientOnly;
    }
    // A channel can't go above 1 in the picture, so with brighter lights the combined frame would
    // be cut off and could no longer equal the sum.
    ASSERT_LT(sum, 0.95f) << "no channel clips";
    list_.lights.assign(std::begin(dim), std::end(dim));
    const float together = brightness(centre(frame()));
    EXPECT_NEAR(together, sum, 0.03f);
    list_.lights.push_back(lightAt(LightType::Point, {0, 0, -5}, {}, 1, 3));
    // The added light is 7.5 from the face with a range of 3. The tolerance of 0.005 is little
    // more than one step of 255, so even a faint leak would show.
    EXPECT_NEAR(brightness(centre(frame())), together, 0.005f);
}

// --- cameras -----------------------------------------------------------------------

TEST_F(Drawing, TurningTheCameraShowsWhatIsThere) {
    // One box on each of four sides, each in its own colour, so the colour in the middle tells
    // which way the camera faces. A yaw of 90 has to turn it to +x and a pitch of -90 to +y.
    list_.items = {box({0, 0, 4}, kGreen), box({0, 0, -4}, kBlue), box({4, 0, 0}, kRed),
                   box({0, 4, 0}, {1, 1, 0, 1})};
    struct Case {
        const char* name;
        Vec3 euler;
        Color expected;
    };
    for (const Case& c : {Case{"ahead", {0, 0, 0}, kGreen}, Case{"turned_around", {0, 180, 0}, kBlue},
                          Case{"turned_right", {0, 90, 0}, kRed}, Case{"looking_up", {-90, 0, 0}, {1, 1, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        camera_.rotation = Quat::euler(c.euler);
        Color got = centre(frame());
        EXPECT_TRUE(near(got, c.expected)) << str(got);
    }
}

TEST_F(Drawing, RightOfTheCameraIsRightOnScreenAndUpIsUp) {
    list_.items = {box({1.5f, 0, 5}, kRed), box({0, 1.5f, 5}, kGreen)};
    Bitmap img = frame();
    // The red box spans x = 1 to 2 and the green one y = 1 to 2, around the quarter points probed
    // here. Row 0 is the top of the bitmap, so kHeight / 4 is above the middle. The empty left
    // side would turn red if the picture were mirrored.
    EXPECT_TRUE(near(img.at(kWidth * 3 / 4, kHeight / 2), kRed, 0.1f));
    EXPECT_TRUE(near(img.at(kWidth / 2, kHeight / 4), kGreen, 0.1f));
    EXPECT_TRUE(near(img.at(kWidth / 4, kHeight / 2), kBlack));
}

TEST_F(Drawing, ViewportKeepsTheCameraInItsRectangle) {
    list_.items = {box({0, 0, 3}, kRed)};
    // The viewport is x, y, width and height as shares of the window, so the camera's own middle
    // is now at a quarter of the window's width.
    camera_.viewport = {0, 0, 0.5f, 1};  // left half
    Bitmap img = frame();
    EXPECT_TRUE(near(img.at(kWidth / 4, kHeight / 2), kRed));
    EXPECT_TRUE(near(img.at(kWidth * 3 / 4, kHeight / 2), kBlack));

    // A second camera over the right half, with its own clear colour, in the same frame.
    DrawCamera second = camera_;
    second.viewport = {0.5f, 0, 0.5f, 1};
    second.clearColor = kBlue;
    // Written out because frame() draws only one camera. Both scenes have to go between the same
    // begin and end to land in one picture.
    renderer_->beginFrame(size_.width, size_.height);
    renderer_->drawScene(list_, env_, camera_);
    DrawList nothing;
    // With nothing to draw, the blue can come only from this camera's clear. That clear must stay
    // inside its rectangle, or the red box on the left would be gone.
    renderer_->drawScene(nothing, env_, second);
    Bitmap both = renderer_->captureFrame();
    renderer_->endFrame();
    EXPECT_TRUE(near(both.at(kWidth / 4, kHeight / 2), kRed));
    EXPECT_TRUE(near(both.at(kWidth * 3 / 4, kHeight / 2), kBlue));
}

TEST_F(Drawing, ScreenFogTintsNearThingsAndHidesFarOnes) {
    DrawItem wall = box({0, 0, 2}, {1, 1, 1, 1});
    DrawItem farWall = box({0, 0, 60}, {1, 1, 1, 1});
    // Large enough to fill the view at this distance, so the middle pixel sees the wall and not
    // the background.
    farWall.model = Mat4::trs({0, 0, 60}, Quat{}, {200, 200, 1});
    camera_.screenFog.enabled = false;
    list_.items = {wall};
    Color plain = centre(frame());
    EXPECT_TRUE(near(plain, {1, 1, 1, 1}));

    camera_.screenFog = {true, {0, 0.3f, 0.4f, 1}, {0.5f, 0.9f, 1.0f, 1}, 0.2f};
    Color near2 = centre(frame());
    // 1.5 units away: a little fog over the tinted wall.
    float keep = std::exp(-0.2f * 1.5f);
    // The tint multiplies the white wall and the fog is mixed over it. keep is exp(-0.3), about
    // 0.74, which gives roughly (0.37, 0.74, 0.84).
    Color expected{0.5f * keep, 0.9f * keep + 0.3f * (1 - keep), 1.0f * keep + 0.4f * (1 - keep), 1};
    EXPECT_TRUE(near(near2, expected)) << str(near2) << " expected " << str(expected);

    list_.items = {farWall};
    Color far = centre(frame());
    // At 59.5 units keep is exp(-11.9), practically zero, so only the fog colour is left and the
    // tint no longer shows.
    EXPECT_TRUE(near(far, {0, 0.3f, 0.4f, 1})) << str(far);

    camera_.screenFog.enabled = false;  // switched off again: the plain image comes back
    list_.items = {wall};
    EXPECT_TRUE(near(centre(frame()), {1, 1, 1, 1}));
}

TEST_F(Drawing, DebugLinesLastOneFrame) {
    // Both calls come before beginFrame, so the renderer has to hold the lines until the next
    // scene is drawn. One runs level and one upright, and they cross in the middle of the view.
    renderer_->debugLine({-5, 0, 4}, {5, 0, 4}, kGreen);
    renderer_->debugRay({0, -5, 4}, {0, 10, 0}, kGreen);
    Bitmap img = frame();
    // A one-pixel line on a pixel boundary may land on either side of it.
    auto lineAt = [&](const Bitmap& im, int x, int y, bool vertical) {
        // The middle of 120 rows is the border between rows 59 and 60, so a level line through it
        // may fill either; an upright line has the same choice of columns 79 and 80.
        Color a = im.at(x, y), b = vertical ? im.at(x - 1, y) : im.at(x, y - 1);
        return near(a, kGreen) || near(b, kGreen);
    };
    EXPECT_TRUE(lineAt(img, kWidth / 2 + 20, kHeight / 2, false)) << "the line, right of the middle";
    EXPECT_TRUE(lineAt(img, kWidth / 2, kHeight / 2 + 20, true)) << "the ray, below the middle";
    // Off both lines, so the background must still show here.
    EXPECT_TRUE(near(img.at(kWidth / 2 + 20, kHeight / 2 + 20), kBlack));
    Bitmap next = frame();
    EXPECT_FALSE(lineAt(next, kWidth / 2 + 20, kHeight / 2, false)) << "gone in the next frame";
}

// --- overlay -----------------------------------------------------------------------

TEST_F(Drawing, OverlayQuadsLandOnTheirPixelsFromTheTopLeft) {
    OverlayQuad q;
    q.rect = {10, 20, 30, 40};
    q.color = kRed;
    OverlayQuad clipped = q;
    clipped.rect = {100, 20, 40, 40};
    clipped.color = kGreen;
    clipped.clipped = true;
    clipped.clip = {100, 20, 20, 40};  // left half only
    std::vector<OverlayQuad> quads{q, clipped};
    Bitmap img = frame(quads);
    struct Probe {
        int x, y;
        Color expected;
    };
    // Starting at (10, 20) with a size of 30 by 40, the quad covers columns 10 to 39 and rows 20
    // to 59. The probes sit on the corner pixels and one pixel outside each edge. The clipped quad
    // ends at column 119, so 110 is green and 130 is not.
    for (const Probe& p : {Probe{10, 20, kRed}, Probe{39, 59, kRed}, Probe{25, 40, kRed}, Probe{9, 40, kBlack},
                           Probe{40, 40, kBlack}, Probe{25, 19, kBlack}, Probe{25, 60, kBlack},
                           Probe{110, 40, kGreen}, Probe{130, 40, kBlack}}) {
        EXPECT_TRUE(near(img.at(p.x, p.y), p.expected)) << p.x << "," << p.y << " " << str(img.at(p.x, p.y));
    }
}

TEST_F(Drawing, OverlayDrawsOverTheScene) {
    list_.items = {box({0, 0, 2}, kRed)};
    OverlayQuad q;
    q.rect = {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    q.color = {0, 0, 1, 0.5f};
    Color c = centre(frame(std::span<const OverlayQuad>(&q, 1)));
    // Half blue over red gives (0.5, 0, 0.5). Pure red would mean that the scene covered the
    // overlay.
    EXPECT_TRUE(near(c, {0.5f, 0, 0.5f, 1})) << str(c);
}

// Below a render scale of 1 the cameras draw a smaller image that covers the same part
// of the window; the overlay goes on top at full size, its edges as sharp as before.
TEST_F(Drawing, ARenderScaleStretchesTheSceneButNotTheOverlay) {
    auto redPixels = [](const Bitmap& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.at(x, y).r > 0.5f ? 1 : 0; // a stretched edge is half red
        return n;
    };
    list_.items = {box({0, 0, 4}, kRed)};
    OverlayQuad bar;
    // One pixel wide, in column 10: if the overlay were stretched with the scene, it would spread
    // or lose colour there, which the probes at columns 10 and 11 catch.
    bar.rect = {10, 10, 1, 40};
    bar.color = kGreen;
    // Counted before any scale is set, as the size to compare the stretched pictures with. The
    // green bar adds nothing to the red count.
    const int full = redPixels(frame(std::span<const OverlayQuad>(&bar, 1)));
    for (float scale : {0.5f, 0.75f}) {
        SCOPED_TRACE(scale);
        renderer_->setRenderScale(scale);
        Bitmap img = frame(std::span<const OverlayQuad>(&bar, 1));
        EXPECT_TRUE(near(centre(img), kRed)) << str(centre(img));
        EXPECT_TRUE(near(img.at(0, 0), kBlack));
        // At a scale of 0.5 one drawn pixel covers two by two in the window, so the box's edges
        // may move a little; a fifth of the area allows for that.
        EXPECT_NEAR(redPixels(img), full, full / 5) << "the box covers as much of the window, to a small pixel";
        EXPECT_TRUE(near(img.at(10, 30), kGreen)) << str(img.at(10, 30));
        EXPECT_TRUE(near(img.at(11, 30), kBlack)) << str(img.at(11, 30));
        // A camera's screen rect is the same share of the window.
        camera_.viewport = {0.5f, 0, 0.5f, 1};
        Bitmap right = frame();
        EXPECT_TRUE(near(right.at(kWidth / 4, kHeight / 2), kBlack)) << str(right.at(kWidth / 4, kHeight / 2));
        EXPECT_TRUE(near(right.at(kWidth * 3 / 4, kHeight / 2), kRed)) << str(right.at(kWidth * 3 / 4, kHeight / 2));
        // Back to the whole window, or the next scale would be measured with half a view.
        camera_.viewport = {};
    }
    EXPECT_FLOAT_EQ(renderer_->renderScale(), 0.75f);
    // Values above 1 are brought down to 1 and not refused: the scale would otherwise still read
    // 0.75.
    renderer_->setRenderScale(7);
    EXPECT_FLOAT_EQ(renderer_->renderScale(), 1.0f);
}

TEST_F(Drawing, GlyphAtlasCoverageAndUpdates) {
    // A 2x1 coverage atlas: left texel full, right texel empty.
    std::vector<std::uint8_t> coverage{255, 0};
    // view only points at the bytes in coverage, so coverage has to live as long as view is used,
    // and a later upload reads what it holds by then.
    ImageView view{2, 1, PixelFormat::Alpha8, coverage.data()};
    // An empty handle makes a new atlas; the calls further down pass the handle back to update the
    // same one.
    TextureHandle atlas = renderer_->syncAtlas({}, view, true);
    ASSERT_TRUE(atlas.valid());
    OverlayQuad glyph;
    glyph.rect = {0, 0, 80, 40};
    glyph.mode = OverlayMode::Alpha;
    glyph.texture = atlas;
    glyph.color = kGreen;
    auto draw = [&] { return frame(std::span<const OverlayQuad>(&glyph, 1)); };
    Bitmap img = draw();
    // Stretched to 80 pixels, each texel is 40 wide, with centres at 20 and 60. Columns 10 and 70
    // lie outside those centres, away from any blend between the two.
    EXPECT_TRUE(near(img.at(10, 20), kGreen));
    EXPECT_TRUE(near(img.at(70, 20), kBlack));

    // The text module changed the atlas: nothing shows until it says so.
    coverage = {0, 255};
    // The last argument says whether the bytes changed. With false the old texture stays as it is,
    // even though coverage now differs.
    EXPECT_EQ(renderer_->syncAtlas(atlas, view, false), atlas);
    img = draw();
    EXPECT_TRUE(near(img.at(10, 20), kGreen)) << "not re-uploaded while clean";
    EXPECT_EQ(renderer_->syncAtlas(atlas, view, true), atlas);
    img = draw();
    EXPECT_TRUE(near(img.at(10, 20), kBlack));
    EXPECT_TRUE(near(img.at(70, 20), kGreen));

    // The atlas grew: same handle, new size.
    std::vector<std::uint8_t> grown{255, 255, 255, 0};
    ASSERT_TRUE(renderer_->updateTexture(atlas, {4, 1, PixelFormat::Alpha8, grown.data()}));
    img = draw();
    // Four texels now share the 80 pixels, 20 each: column 50 is in the third, which is full, and
    // 75 in the last, which is empty. glyph.texture was not touched, so the old handle has to lead
    // to the new size.
    EXPECT_TRUE(near(img.at(50, 20), kGreen));
    EXPECT_TRUE(near(img.at(75, 20), kBlack));

    renderer_->destroyTexture(atlas);
    EXPECT_FALSE(renderer_->updateTexture(atlas, view));
}

TEST_F(Drawing, OverlayImagesUseTheirColours) {
    std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    TextureHandle image = renderer_->createTexture({2, 1, PixelFormat::Rgba8, rgba.data()}, {false, false, false});
    OverlayQuad q;
    q.rect = {0, 0, 80, 40};
    q.mode = OverlayMode::Rgba;
    q.texture = image;
    Bitmap img = frame(std::span<const OverlayQuad>(&q, 1));
    // q.color is left at its default, which must not change the image's own colours. The two
    // texels take 40 columns each.
    EXPECT_TRUE(near(img.at(10, 20), kRed));
    EXPECT_TRUE(near(img.at(70, 20), kBlue));
}

// --- screenshots and errors -------------------------------------------------------------

TEST_F(Drawing, ScreenshotIsAPngOfTheDrawableSize) {
    list_.items = {box({0, 0, 3}, kRed)};
    Bitmap shot = frame();
    // Measured against the window's drawable size and not kWidth and kHeight, since a display may
    // give a window a different number of pixels than was asked for.
    ASSERT_EQ(shot.width, size_.width);
    ASSERT_EQ(shot.height, size_.height);
    const std::string path = std::string(VORGO_TEST_OUTPUT_DIR) + "/screenshot.png";
    std::string error;
    ASSERT_TRUE(savePng(shot, path, &error)) << error;
    int w = 0, h = 0, comps = 0;
    // Reads the size straight from the file through stb, so a mistake shared by savePng and
    // loadImage can't hide here.
    ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &comps));
    EXPECT_EQ(w, size_.width);
    EXPECT_EQ(h, size_.height);
    ImageResult back = loadImage(path);
    ASSERT_TRUE(back.image);
    EXPECT_TRUE(near(back.image->at(w / 2, h / 2), kRed));
}

TEST_F(Drawing, AFrameWithEverythingOnRaisesNoGlError) {
    demo::DuskScene dusk = demo::makeDuskScene(*renderer_);
    std::vector<std::uint8_t> coverage(64 * 32, 128);
    TextureHandle atlas = renderer_->syncAtlas({}, {64, 32, PixelFormat::Alpha8, coverage.data()}, true);
    std::vector<std::uint8_t> rgba(8 * 8 * 4, 200);
    TextureHandle image = renderer_->createTexture({8, 8, PixelFormat::Rgba8, rgba.data()});
    std::vector<OverlayQuad> overlay = demo::duskOverlay(size_.width, size_.height);
    OverlayQuad text;
    text.rect = {4, 4, 64, 32};
    text.mode = OverlayMode::Alpha;
    text.texture = atlas;
    text.clipped = true;
    text.clip = {0, 0, 40, 40};
    overlay.push_back(text);
    // A copy of text, so both quads have the same rectangle and clip but a different mode and
    // texture. The clip cuts them at column 40, inside their span of 4 to 68.
    OverlayQuad picture = text;
    picture.mode = OverlayMode::Rgba;
    picture.texture = image;
    overlay.push_back(picture);
    // Textured, half transparent, lit and double-sided at once, to put these settings together in
    // one item.
    DrawItem textured = box({0, 1, 0}, {1, 1, 1, 0.5f}, false);
    textured.material.texture = image;
    textured.material.doubleSided = true;
    dusk.list.items.push_back(textured);

    DrawCamera underwater = dusk.camera;
    underwater.viewport = {0.6f, 0.6f, 0.4f, 0.4f};
    underwater.screenFog.enabled = true;
    // Clears depth but not colour, so this inset is drawn over what the first camera left in its
    // corner.
    underwater.clear = ClearMode::DepthOnly;
    // Run twice so that the second frame starts from whatever GL state and resources the first one
    // left behind.
    for (int i = 0; i < 2; ++i) {
        renderer_->beginFrame(size_.width, size_.height);
        renderer_->debugRay({0, 1, -5}, {0, 0, 10}, kRed);
        renderer_->drawScene(dusk.list, dusk.environment, dusk.camera);
        renderer_->drawScene(dusk.list, dusk.environment, underwater);
        coverage[static_cast<std::size_t>(i)] = 255;
        // The atlas is uploaded in the middle of a frame, after the scenes and before the overlay
        // that uses it, so the upload must not upset the drawing around it.
        atlas = renderer_->syncAtlas(atlas, {64, 32, PixelFormat::Alpha8, coverage.data()}, true);
        renderer_->drawOverlay(overlay);
        Bitmap shot = renderer_->captureFrame();
        renderer_->endFrame();
        window_->swap();
        EXPECT_EQ(shot.width, size_.width);
    }
    // This and the light count depend on what makeDuskScene builds, so a change to that scene may
    // need new numbers here.
    EXPECT_GT(renderer_->stats().itemsDrawn, 150);
    EXPECT_EQ(renderer_->stats().lightsUsed, 6);
    EXPECT_EQ(renderer_->takeGlErrors(), std::vector<std::string>{});
}

TEST_F(Drawing, ErrorCheckReportsAFaultInThePass) {
    glEnable(0x7FFF);  // no such capability: GL_INVALID_ENUM
    list_.items = {box({0, 0, 3}, kRed)};
    frame();
    // Taking the errors also removes them from the renderer; otherwise TearDown would find this
    // one and fail the test.
    std::vector<std::string> errors = renderer_->takeGlErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GL_INVALID_ENUM"), std::string::npos) << errors[0];
    // rfind with position 0 matches only at the start of the text. The error was raised before the
    // frame, so it has to be reported under its first step and not blamed on a later one.
    EXPECT_EQ(errors[0].rfind("begin frame", 0), 0u) << errors[0];
}

TEST_F(Drawing, DuskDemoSceneLooksLikeDusk) {
    demo::DuskScene dusk = demo::makeDuskScene(*renderer_);
    renderer_->beginFrame(size_.width, size_.height);
    renderer_->drawScene(dusk.list, dusk.environment, dusk.camera);
    Bitmap shot = renderer_->captureFrame();
    renderer_->endFrame();
    ASSERT_TRUE(savePng(shot, std::string(VORGO_TEST_OUTPUT_DIR) + "/dusk_test.png"));
    // The sky is fog blue, the picture is dark overall, and warm light shows somewhere.
    Color sky = shot.at(size_.width / 2, 2);
    // Two rows below the top edge, where the demo camera sees no objects. The tolerance is tighter
    // than usual because the background should be the fog colour itself.
    EXPECT_TRUE(near(sky, dusk.environment.fog.color, 0.03f)) << str(sky);
    float total = 0;
    bool warm = false;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            Color c = shot.at(x, y);
            total += brightness(c);
            // Warm means strong red that is well above blue: (0.8, 0.5, 0.3) counts, while a
            // bright white or the blue of the sky doesn't. One such pixel is enough.
            if (c.r > 0.7f && c.r > c.b + 0.3f) warm = true;
        }
    }
    // The mean over all pixels, so a few bright lamps are allowed as long as the picture as a
    // whole stays dark.
    EXPECT_LT(total / static_cast<float>(shot.width * shot.height), 0.45f);
    EXPECT_TRUE(warm);
}

} // namespace
} // namespace vorgo
