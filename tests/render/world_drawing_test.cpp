// The world's components drawn through the frame drawer under a real GL context (Xvfb
// with Mesa). Without a display every test here is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl_window.h"
#include "gl_test_env.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_drawer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace vorgo {
namespace {

using nlohmann::json;

// The window is asked for at the canvases' referenceResolution of 160x120, so at that drawable
// size one canvas unit is one pixel and the UI tests can turn layout numbers directly into pixel
// positions.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Compares red, green and blue one by one and ignores alpha. The default tolerance of 0.06 is
// about 15 steps of 255, enough for rounding: #000080 gives 128/255 = 0.502 and matches 0.5.
bool near(Color a, Color b, float eps = 0.06f) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
}

std::string str(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A plain mean, not a perceptual weighting: pure red, green or blue gives 0.33 and yellow 0.67. A
// threshold of 0.8 therefore picks out only nearly white pixels.
float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

// GoogleTest builds a new fixture for each test, so window, drawer and world are not shared
// between tests. A test loads a scene, changes components in the live world and reads pixels back
// from the next frame.
class WorldDrawing : public ::testing::Test {
protected:
    // The window comes first because the drawer needs its GL context. A skip or a failed assertion
    // returns from here at once, so the test body does not run, but TearDown still does and may
    // find members that are null.
    void SetUp() override {
        WindowResult w = testing::openTestWindow("world drawing test", kWidth, kHeight);
        if (!w.window) GTEST_SKIP() << "no OpenGL 3.3 window here (" << w.error << ")";
        window_ = std::move(w.window);
        RendererSettings rs;
        rs.checkGlErrors = true;
        FrameDrawerResult d = FrameDrawer::create(VORGO_TEST_OUTPUT_DIR, rs);
        ASSERT_TRUE(d.drawer) << d.error;
        drawer_ = std::move(d.drawer);
        RuntimeOptions opt;
        // The same folder the drawer was given, so a file a test writes there can be named in a
        // scene by its bare file name.
        opt.contentDir = VORGO_TEST_OUTPUT_DIR;
        rt_ = std::make_unique<Runtime>(std::move(opt));
        // The real drawable size is used from here on, as it can differ from the size asked for.
        // The UI gets the same numbers as the draw calls, so layout and captured pixels agree.
        size_ = window_->drawableSize();
        rt_->ui().setScreenSize(size_.width, size_.height);
    }

    // Any problem the drawer still holds fails the test, whatever its body checked. A test that
    // expects a problem has to take it out itself before it ends.
    void TearDown() override {
        if (drawer_) {
            EXPECT_EQ(drawer_->takeProblems(), std::vector<std::string>{});
        }
        // The drawer must go while the window's GL context still exists, so the window is released
        // last.
        rt_.reset();
        drawer_.reset();
        window_.reset();
    }

    // Load errors are added as non-fatal failures: all of them are listed and the test goes on
    // with whatever was loaded.
    void load(const json& scene) {
        auto errors = rt_->loadSceneJson(scene, "Test");
        for (auto& e : errors) ADD_FAILURE() << e;
    }

    // Runs one whole step of 1/60 s, so two calls give two different moments of the world. In the
    // checks below, a frame() in the failure message runs only when the check fails, and so shows
    // the frame after the one that failed.
    Bitmap frame() {
        rt_->input().beginFrame();
        rt_->frame(1.0f / 60);
        drawer_->draw(rt_->world(), rt_->ui(), rt_->renderSettings(), &rt_->debugDraw(), size_.width, size_.height);
        // Read before the swap, as the back buffer's content is undefined after it.
        Bitmap img = drawer_->capture();
        window_->swap();
        return img;
    }

    Color centre(const Bitmap& img) { return img.at(img.width / 2, img.height / 2); }
    World& world() { return rt_->world(); }

    // Members are destroyed in reverse order of declaration, so keep the window before the drawer:
    // its context then outlives the drawer even without TearDown.
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<FrameDrawer> drawer_;
    std::unique_ptr<Runtime> rt_;
    DrawableSize size_;
};

// A camera at the origin looking along +z at a box 3 m ahead, on a black background.
json boxScene(const char* material, json extra = json::array()) {
    // The material argument is JSON text pasted in as the box's second component, so it must be
    // one complete object. Objects in extra are added after the camera and the box. Ambient is
    // black, which leaves a lit material dark unless a light reaches it.
    json objects = json::array({
        json::parse(R"({"name": "Cam", "components": [{"type": "Camera", "backgroundColor": "#000000"}]})"),
        json::parse(std::string(R"({"name": "Box", "position": [0, 0, 3], "components": [
            {"type": "MeshRenderer", "mesh": "Box"}, )") + material + "]}"),
    });
    for (auto& e : extra) objects.push_back(e);
    return {{"settings", {{"ambient", "#000000"}}}, {"objects", objects}};
}

TEST_F(WorldDrawing, AMeshRendererShowsItsMaterialUntilDisabled) {
    load(boxScene(R"({"type": "Material", "color": "#ff0000", "unlit": true})"));
    EXPECT_TRUE(near(centre(frame()), {1, 0, 0, 1})) << str(centre(frame()));
    world().find("Box")->getComponent<MeshRenderer>()->setEnabled(false);
    EXPECT_TRUE(near(centre(frame()), {0, 0, 0, 1}));
}

TEST_F(WorldDrawing, OnlyEnabledRenderersAndLightsOfActiveObjectsAreGathered) {
    load(json::parse(R"({"objects": [
      {"name": "Shown", "components": [{"type": "MeshRenderer", "mesh": "Cone"}, {"type": "Light"}]},
      {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}, {"type": "Light", "enabled": false}]},
      {"name": "Away", "active": false, "components": [{"type": "MeshRenderer"}, {"type": "Light"}]},
      {"name": "Parent", "active": false, "children": [{"name": "Child", "components": [{"type": "MeshRenderer"}]}]}
    ]})"));
    // A second scene drawer on the fixture's renderer, so the gathered list can be examined
    // without drawing anything.
    SceneDrawer drawer(drawer_->renderer(), VORGO_TEST_OUTPUT_DIR);
    DrawList list;
    drawer.collect(world(), list);
    // Only Shown counts: Off has its components disabled, Away is inactive itself, and Child is
    // active but sits under an inactive parent.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].mesh, drawer_->renderer().builtinMesh(BuiltinMesh::Cone));
    EXPECT_EQ(list.lights.size(), 1u);
    // No material anywhere above: a plain grey that lighting can shade.
    EXPECT_FALSE(list.items[0].material.unlit);
    EXPECT_LT(list.items[0].material.color.r, 1.0f);
    world().find("Parent", true)->setActive(true);
    drawer.collect(world(), list);
    // The same list is passed again, so this also checks that collect starts it afresh: Shown and
    // Child make 2, while appending to the old entry would give 3.
    EXPECT_EQ(list.items.size(), 2u);
}

// Part has no material of its own and a local x of 0.6. Under the parent's scale of 2 that becomes
// 1.2 m, which leaves the picture's centre black and puts green to its right.
TEST_F(WorldDrawing, ModelsFromChildObjectsTakeTheParentsPoseAndMaterial) {
    load(json::parse(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Model", "position": [0, 0, 4], "scale": [2, 2, 2],
       "components": [{"type": "Material", "color": "#00ff00", "unlit": true}],
       "children": [{"name": "Part", "position": [0.6, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]}
    ]})"));
    Bitmap img = frame();
    // The part sits 1.2 m to the right of the model's centre, in the model's green.
    EXPECT_TRUE(near(centre(img), {0, 0, 0, 1})) << str(centre(img));
    Color right = img.at(img.width / 2 + 25, img.height / 2);
    EXPECT_TRUE(near(right, {0, 1, 0, 1})) << str(right);
}

TEST_F(WorldDrawing, LightsLightLitMaterialsAndSwitchOff) {
    json light = json::array({json::parse(R"({"name": "Sun", "rotation": [0, 0, 0],
        "components": [{"type": "Light", "lightType": "Directional", "intensity": 1}]})"),
                              json::parse(R"({"name": "Bulb", "position": [0, 0, 1],
        "components": [{"type": "Light", "lightType": "Point", "intensity": 1, "range": 5, "color": "#0000ff", "enabled": false}]})")});
    load(boxScene(R"({"type": "Material", "color": "#ffffff"})", light));
    // The pointers go into the loaded world, so changes made through them show in the next frame
    // without a reload.
    Light* sun = world().find("Sun")->getComponent<Light>();
    Light* bulb = world().find("Bulb")->getComponent<Light>();
    float lit = brightness(centre(frame()));
    EXPECT_GT(lit, 0.7f);
    sun->intensity = 0.5f;
    float half = brightness(centre(frame()));
    EXPECT_LT(half, lit - 0.2f);
    // The bulb is still disabled and ambient is black, so nothing else can light the box.
    sun->setEnabled(false);
    EXPECT_LT(brightness(centre(frame())), 0.05f);
    bulb->setEnabled(true);   // several lights at once, each its colour
    // The sun is still at intensity 0.5. It adds equally to all three channels and leaves room for
    // the bulb's blue to stand out; at full white, blue could not rise above red.
    sun->setEnabled(true);
    Color both = centre(frame());
    EXPECT_GT(both.b, both.r + 0.1f) << str(both);
}

TEST_F(WorldDrawing, SceneFogAndAmbientComeFromTheSettingsAndComponentsMayChangeThem) {
    json scene = boxScene(R"({"type": "Material", "color": "#ffffff"})");
    // Replaces the whole settings object, including the black ambient from boxScene. The fog is
    // complete at 1 m and the box is about 3 m away, so its white must vanish entirely into green.
    scene["settings"] = json::parse(R"({"ambient": "#ffffff", "fog": {"on": true, "color": "#00ff00", "start": 0.5, "end": 1}})");
    load(scene);
    EXPECT_TRUE(near(centre(frame()), {0, 1, 0, 1})) << str(centre(frame()));
    rt_->renderSettings().fog = false;   // as a fog changer would
    EXPECT_TRUE(near(centre(frame()), {1, 1, 1, 1})) << str(centre(frame()));
    // The material is white and the scene has no lights, so the surface shows the ambient colour
    // itself.
    rt_->renderSettings().ambientLight = {0.5f, 0, 0, 1};
    EXPECT_TRUE(near(centre(frame()), {0.5f, 0, 0, 1})) << str(centre(frame()));
}

// Cam2 has the higher depth and clears to its own background, so the captured picture is its
// image. It sees the same red box, first plain and then covered by the blue fog.
TEST_F(WorldDrawing, TheScreenFogOnACameraFogsItsImageWhileOn) {
    json fog = json::array({json::parse(R"({"name": "Cam2", "components": [
        {"type": "Camera", "depth": 1, "backgroundColor": "#000000"},
        {"type": "ScreenFog", "enabled": false, "color": "#0000ff", "tint": "#ffffff", "density": 5}]})")});
    load(boxScene(R"({"type": "Material", "color": "#ff0000", "unlit": true})", fog));
    EXPECT_TRUE(near(centre(frame()), {1, 0, 0, 1}));
    world().find("Cam2")->getComponent<ScreenFog>()->FogOn();
    Color fogged = centre(frame());
    EXPECT_GT(fogged.b, 0.9f) << str(fogged);
    EXPECT_LT(fogged.r, 0.1f) << str(fogged);
}

TEST_F(WorldDrawing, CamerasDrawByDepthAndADisabledOneDrawsNothing) {
    json second = json::array({json::parse(R"({"name": "Over", "components": [
        {"type": "Camera", "depth": 2, "backgroundColor": "#ffff00"}]})")});
    load(boxScene(R"({"type": "Material", "color": "#ff0000", "unlit": true})", second));
    Bitmap img = frame();   // the later camera clears over the first, then sees the box too
    // Pixel (2, 2) lies in the corner, outside the box, and so shows the background alone.
    EXPECT_TRUE(near(img.at(2, 2), {1, 1, 0, 1})) << str(img.at(2, 2));
    EXPECT_TRUE(near(centre(img), {1, 0, 0, 1}));
    world().find("Over")->getComponent<Camera>()->clearFlags = Camera::ClearFlags::Depth;
    img = frame();   // depth only: the first camera's background shows through
    EXPECT_TRUE(near(img.at(2, 2), {0, 0, 0, 1})) << str(img.at(2, 2));
    EXPECT_TRUE(near(centre(img), {1, 0, 0, 1}));
    world().find("Over")->getComponent<Camera>()->setEnabled(false);
    world().find("Cam")->getComponent<Camera>()->setEnabled(false);
    // No camera: the screen shows the scene's fog colour or a dark blue, never last frame's.
    Color none = centre(frame());
    // The last frame had a red box here, with a brightness of 0.33, so a limit of 0.2 also catches
    // a picture left over from before.
    EXPECT_LT(brightness(none), 0.2f) << str(none);
}

TEST_F(WorldDrawing, DebugRaysAreDrawnForTheFrame) {
    load(boxScene(R"({"type": "Material", "color": "#000000", "unlit": true})"));
    rt_->frame(1.0f / 60);
    // Repeats the steps of frame() because the ray has to be added between the world's step and
    // the draw.
    auto withRay = [&] {
        rt_->input().beginFrame();
        rt_->frame(1.0f / 60);
        // From (-1, 0, 1) along (2, 0, 0) the ray ends at (1, 0, 1), crossing the view axis in
        // front of the box. The box is unlit black, so anything bright at the centre is the ray.
        debugRay(world(), {-1, 0, 1}, {2, 0, 0}, {1, 1, 1, 1});
        drawer_->draw(world(), rt_->ui(), rt_->renderSettings(), &rt_->debugDraw(), size_.width, size_.height);
        Bitmap img = drawer_->capture();
        window_->swap();
        return img;
    };
    Bitmap img = withRay();
    bool found = false;
    // With an even height the middle falls between two pixel rows, so a thin line may land on
    // either; a few rows around it are searched.
    for (int dy = -2; dy <= 2; ++dy) found |= brightness(img.at(img.width / 2, img.height / 2 + dy)) > 0.9f;
    EXPECT_TRUE(found);
    Bitmap after = frame();   // not added again: gone
    for (int dy = -2; dy <= 2; ++dy) EXPECT_LT(brightness(after.at(after.width / 2, after.height / 2 + dy)), 0.1f);
}

TEST_F(WorldDrawing, TexturesComeFromTheContentFolderAndAMissingOneIsToldOnce) {
    Bitmap checker;   // green left half, blue right half
    checker.width = 2;
    checker.height = 1;
    // Four bytes per pixel in the order red, green, blue, alpha.
    checker.pixels = {0, 255, 0, 255, 0, 0, 255, 255};
    ASSERT_TRUE(savePng(checker, std::string(VORGO_TEST_OUTPUT_DIR) + "/halves.png"));
    json scene = boxScene(R"({"type": "Material", "texture": "halves.png", "unlit": true})");
    scene["objects"].push_back(json::parse(R"({"name": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas", "referenceResolution": [160, 120]}],
      "children": [
        {"name": "Picture", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [40, 20]},
          {"type": "Image", "texture": "halves.png"}]},
        {"name": "Lost", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [20, 20]},
          {"type": "Image", "texture": "nowhere.png", "color": "#ff0000"}]}]})"));
    load(scene);
    Bitmap img = frame();
    // A second frame meets the missing texture again; if it were reported per frame, the count
    // below would be 2.
    frame();
    // The box's face shows both halves; the picture in the bottom-left corner too.
    Color left = img.at(img.width / 2 - 10, img.height / 2), right = img.at(img.width / 2 + 10, img.height / 2);
    EXPECT_TRUE(near(left, {0, 1, 0, 1}) && near(right, {0, 0, 1, 1})) << str(left) << " " << str(right);
    // Canvas y goes up and image y goes down, so height - 5 is 5 pixels above the bottom edge. The
    // picture covers x from 0 to 40 with its seam at 20, so 5 and 35 lie well inside the two
    // halves.
    EXPECT_TRUE(near(img.at(5, img.height - 5), {0, 1, 0, 1})) << str(img.at(5, img.height - 5));
    EXPECT_TRUE(near(img.at(35, img.height - 5), {0, 0, 1, 1}));
    // Without its texture the image keeps its colour, and the problem is told once.
    EXPECT_TRUE(near(img.at(img.width - 5, 5), {1, 0, 0, 1}));
    // Taking the problems also empties the drawer's list, without which TearDown would fail on the
    // one expected here.
    std::vector<std::string> problems = drawer_->takeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("nowhere.png"), std::string::npos) << problems[0];
}

// ---- UI ----

const json kUi = json::parse(R"({"objects": [
  {"name": "UI", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "Canvas", "referenceResolution": [160, 120]}],
   "children": [
     {"name": "Back", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#000080", "raycastTarget": false}]},
     {"name": "Button", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [100, 30]},
        {"type": "Image", "color": "#ff00ff"},
        {"type": "Button", "normalColor": "#ff0000", "highlightedColor": "#00ff00", "pressedColor": "#0000ff"}]},
     {"name": "Label", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -30], "sizeDelta": [150, 40]},
        {"type": "Text", "text": "HH", "fontSize": 30, "color": "#ffffff", "alignment": "MiddleLeft"}]},
     {"name": "Hidden", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#ffffff"}]}
   ]}]})");

// Back is drawn first and the others over it. Hidden comes last and would cover the whole screen
// in white if inactive objects were drawn.
TEST_F(WorldDrawing, UiImagesButtonTintsAndTextInDrawOrder) {
    load(kUi);
    Bitmap img = frame();
    // The button's y of +30 is upwards, so in the image it is subtracted: 60 - 30 = 30. At 100x30
    // the button covers about x 30 to 130 and y 15 to 45.
    int bx = img.width / 2, by = img.height / 2 - 30;   // the button's centre, y down
    EXPECT_TRUE(near(img.at(bx, by), {1, 0, 0, 1})) << str(img.at(bx, by));   // tint, not the image colour
    EXPECT_TRUE(near(img.at(5, 5), {0, 0, 0.5f, 1})) << str(img.at(5, 5));

    // Hover, then press, with the mouse: the tint follows.
    rt_->input().beginFrame();
    // The event is fed after beginFrame and before the world's step. The helper frame() does both
    // itself and leaves no place for it, so the steps are written out.
    rt_->input().pointer({PointerEvent::Kind::Move, 0, {float(bx), float(by)}});
    rt_->frame(1.0f / 60);
    drawer_->draw(world(), rt_->ui(), rt_->renderSettings(), &rt_->debugDraw(), size_.width, size_.height);
    EXPECT_TRUE(near(drawer_->capture().at(bx, by), {0, 1, 0, 1}));
    window_->swap();
    rt_->input().beginFrame();
    // No Up follows, so the pointer stays down for the rest of the test; the label's rows below do
    // not touch the button.
    rt_->input().pointer({PointerEvent::Kind::Down, 0, {float(bx), float(by)}});
    rt_->frame(1.0f / 60);
    drawer_->draw(world(), rt_->ui(), rt_->renderSettings(), &rt_->debugDraw(), size_.width, size_.height);
    EXPECT_TRUE(near(drawer_->capture().at(bx, by), {0, 0, 1, 1}));
    window_->swap();

    // The label: white glyph pixels in the left part of its row, none right of the text.
    img = frame();
    // The label's y of -30 is downwards, giving row 60 + 30 = 90. The 25 rows scanned, 78 to 102,
    // stay clear of the button, and the navy background has a brightness of only 0.17.
    int row = img.height / 2 + 30;
    int white = 0, farRight = 0;
    for (int y = row - 12; y <= row + 12; ++y)
        for (int x = 0; x < img.width; ++x)
            if (brightness(img.at(x, y)) > 0.8f) (x < img.width / 2 + 10 ? white : farRight)++;
    EXPECT_GT(white, 40);
    EXPECT_EQ(farRight, 0);
}

TEST_F(WorldDrawing, TextGrowsWithTheCanvasScale) {
    load(kUi);
    // Counts the pixel rows that hold at least one nearly white pixel in the left half. The
    // button's pure colours reach only 0.33, so just the label's text is counted.
    auto inkRows = [&] {
        Bitmap img = frame();
        int rows = 0;
        for (int y = 0; y < img.height; ++y) {
            bool ink = false;
            for (int x = 0; x < img.width / 2; ++x) ink |= brightness(img.at(x, y)) > 0.8f;
            rows += ink;
        }
        return rows;
    };
    int atReference = inkRows();
    // The same screen seen as a canvas twice the size: everything half as large.
    world().find("UI")->getComponent<Canvas>()->referenceResolution = {320, 240};
    // A 160 pixel screen over 320 canvas units gives a scale of 0.5, so the font size of 30 is
    // drawn as 15 pixels.
    int halved = inkRows();
    // Without this lower bound, text that vanished at both sizes would pass the next check as 0
    // and 0. The tolerance of 4 there allows the smaller count to be off by two rows, since glyph
    // edges round to whole pixels.
    EXPECT_GT(halved, 5);
    EXPECT_NEAR(2 * halved, atReference, 4);
}

} // namespace
} // namespace vorgo
