// The render components as scene files and game code see them; no GL here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace vorgo {
namespace {

using nlohmann::json;

// The tests pass their scenes in as JSON, so the content directory is simply the working
// directory.
std::unique_ptr<Runtime> runtime() {
    RuntimeOptions opt;
    opt.contentDir = ".";
    return std::make_unique<Runtime>(std::move(opt));
}

// Turns each load error into a non-fatal failure carrying its text, so one run lists them all and
// the test goes on.
void mustLoad(Runtime& rt, const json& scene) {
    auto errors = rt.loadSceneJson(scene, "Test");
    for (auto& e : errors) ADD_FAILURE() << e;
}

// Scene shared by most tests below, which rely on its shape. Lamp and Shade have a Material of
// their own, Pole has none but sits under Lamp, and Bare has neither a Material nor a parent. The
// cameras have depths 5, 0 and -1 in file order, the last on an inactive object, and none is
// tagged. Changing a name, depth or enabled flag here changes what several tests expect.
const json kModel = json::parse(R"({
  "settings": {"ambient": "#336699", "fog": {"on": true, "color": [0.5, 0.6, 0.7], "start": 4, "end": 40}},
  "objects": [
    {"name": "Lamp", "components": [
      {"type": "Material", "color": "#ff0000", "emissive": "#200000", "smooth": true},
      {"type": "MeshRenderer", "mesh": "Sphere"},
      {"type": "Light", "lightType": "Spot", "intensity": 2.5, "color": "#ffe0b0", "range": 12, "spotAngle": 40}],
     "children": [
       {"name": "Pole", "components": [{"type": "MeshRenderer", "mesh": "Cylinder"}]},
       {"name": "Shade", "components": [{"type": "MeshRenderer", "mesh": "Cone", "enabled": false},
                                         {"type": "Material", "color": "#00ff00", "doubleSided": true}]}]},
    {"name": "Bare", "components": [{"type": "MeshRenderer", "mesh": "Plane"}]},
    {"name": "Intro", "components": [{"type": "Camera", "depth": 5, "fieldOfView": 40}]},
    {"name": "Player", "components": [{"type": "Camera", "depth": 0, "clearFlags": "Depth"},
                                      {"type": "ScreenFog", "enabled": false, "density": 0.5}]},
    {"name": "Off", "active": false, "components": [{"type": "Camera", "depth": -1}]}
  ]})");

TEST(RenderComponents, SceneFieldsLandOnTheComponents) {
    auto rt = runtime();
    mustLoad(*rt, kModel);
    World& w = rt->world();
    GameObject* lamp = w.find("Lamp");
    ASSERT_TRUE(lamp);
    auto* light = lamp->getComponent<Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->lightType, LightType::Spot);
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    EXPECT_FLOAT_EQ(light->range, 12);
    EXPECT_FLOAT_EQ(light->spotAngle, 40);
    EXPECT_EQ(lamp->getComponent<MeshRenderer>()->mesh, BuiltinMesh::Sphere);
    // Shade's renderer is switched off in the scene text, so this shows that "enabled" is read
    // like the component's other fields.
    EXPECT_FALSE(lamp->findChild("Shade")->getComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(w.find("Player")->getComponent<Camera>()->clearFlags, Camera::ClearFlags::Depth);
    EXPECT_FALSE(w.find("Player")->getComponent<ScreenFog>()->enabled());
}

TEST(RenderComponents, MaterialComesFromTheObjectOrTheNearestParent) {
    auto rt = runtime();
    mustLoad(*rt, kModel);
    World& w = rt->world();
    const Material* own = materialFor(*w.find("Lamp"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->color, (Color{1, 0, 0, 1}));
    // Compares pointers, not values: Pole has no Material, so the lookup climbs to Lamp and
    // returns that very component, not a copy.
    EXPECT_EQ(materialFor(*w.findPath("Lamp/Pole")), own);
    const Material* shade = materialFor(*w.findPath("Lamp/Shade"));
    ASSERT_TRUE(shade);
    EXPECT_TRUE(shade->doubleSided);
    // Bare is a root object without a Material, so the search ends with null and callers must be
    // ready for that.
    EXPECT_EQ(materialFor(*w.find("Bare")), nullptr);
    // A disabled material gives way to the parent's.
    w.findPath("Lamp/Shade")->getComponent<Material>()->setEnabled(false);
    EXPECT_EQ(materialFor(*w.findPath("Lamp/Shade")), own);
}

TEST(RenderComponents, ActiveCamerasAreEnabledOnActiveObjectsByDepth) {
    auto rt = runtime();
    mustLoad(*rt, kModel);
    World& w = rt->world();
    Camera* intro = w.find("Intro")->getComponent<Camera>();
    Camera* player = w.find("Player")->getComponent<Camera>();
    // Lower depth comes first: Player (0) precedes Intro (5) although the scene lists them the
    // other way round. Off is missing because its object is inactive, even though its camera
    // component is not disabled.
    EXPECT_EQ(activeCameras(w), (std::vector<Camera*>{player, intro}));
    // Two cameras are active at this point, yet neither is picked as a fallback: without the
    // MainCamera tag the result is null.
    EXPECT_EQ(mainCamera(w), nullptr);
    w.find("Player")->setTag("MainCamera");
    EXPECT_EQ(mainCamera(w), player);
    intro->setEnabled(false);
    EXPECT_EQ(activeCameras(w), (std::vector<Camera*>{player}));
    // The tag alone is not enough: a tagged camera that is disabled is not returned either.
    player->setEnabled(false);
    EXPECT_EQ(mainCamera(w), nullptr);
    player->setEnabled(true);
    // Off is still inactive here, hence the extra true passed to find; once it is active, the
    // plain lookup on the next line reaches it. Its depth of -1 then puts it ahead of Player,
    // while Intro stays out because it was disabled above.
    w.find("Off", true)->setActive(true);
    Camera* off = w.find("Off")->getComponent<Camera>();
    EXPECT_EQ(activeCameras(w), (std::vector<Camera*>{off, player}));
}

TEST(RenderComponents, LightAndCameraFollowTheirObjectsPose) {
    auto rt = runtime();
    mustLoad(*rt, kModel);
    World& w = rt->world();
    GameObject* lamp = w.find("Lamp");
    lamp->transform().setPosition({1, 2, 3});
    lamp->transform().setEulerAngles({90, 0, 0});  // pointing down
    DrawLight d = lamp->getComponent<Light>()->drawLight();
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.position, (Vec3{1, 2, 3}));
    // A pitch of 90 degrees turns the forward axis from +z to -y. The sine and cosine leave small
    // rounding errors, so this is a near comparison.
    EXPECT_NEAR(d.direction.y, -1, 1e-5f);
    lamp->getComponent<Light>()->setEnabled(false);
    // A disabled light still yields a DrawLight, with its enabled flag cleared; whoever uses the
    // result has to look at that flag.
    EXPECT_FALSE(lamp->getComponent<Light>()->drawLight().enabled);

    GameObject* intro = w.find("Intro");
    intro->transform().setPosition({0, 5, -2});
    DrawCamera c = intro->getComponent<Camera>()->drawCamera();
    EXPECT_EQ(c.position, (Vec3{0, 5, -2}));
    EXPECT_FLOAT_EQ(c.fieldOfView, 40);
    // Intro gives no clearFlags in the scene, so this is the default. Player, which asks for
    // Depth, would not serve here.
    EXPECT_EQ(c.clear, ClearMode::Color);
}

TEST(RenderComponents, ACameraDrawsIntoItsScreenRectAndABadRectIsRefused) {
    auto rt = runtime();
    // The rect is x, y, width, height as fractions of the screen. This one ends at 0.55 + 0.4 =
    // 0.95 across and 0.1 + 0.8 = 0.9 along the other axis, so it fits.
    json scene = {{"objects", {{{"name", "Viewer"},
                                {"components", {{{"type", "Camera"}, {"rect", {0.55, 0.1, 0.4, 0.8}}}}}}}}};
    mustLoad(*rt, scene);
    DrawCamera c = rt->world().find("Viewer")->getComponent<Camera>()->drawCamera();
    EXPECT_FLOAT_EQ(c.viewport.x, 0.55f);
    EXPECT_FLOAT_EQ(c.viewport.height, 0.8f);
    EXPECT_FLOAT_EQ(DrawCamera{}.viewport.width, 1) << "the whole screen by default";

    // Four ways to be refused: running past the edge (0.5 + 0.6 = 1.1), a negative start, three
    // numbers instead of four, and a string instead of an array.
    for (json bad : {json{0.5, 0.5, 0.6, 0.2}, json{-0.1, 0, 1, 1}, json{0, 0, 1}, json("full")}) {
        SCOPED_TRACE(bad.dump());
        json s = {{"objects", {{{"name", "Viewer"}, {"components", {{{"type", "Camera"}, {"rect", bad}}}}}}}};
        // A new Runtime for each value keeps one failed load from affecting the next. Exactly one
        // error is expected, and it has to name the field.
        auto errors = runtime()->loadSceneJson(s, "Test");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("rect"), std::string::npos) << errors[0];
    }
}

TEST(RenderComponents, ScreenFogOperationsSwitchIt) {
    auto rt = runtime();
    mustLoad(*rt, kModel);
    Component* fog = rt->world().find("Player")->getComponentByTypeName("ScreenFog");
    ASSERT_TRUE(fog);
    // callOp needs a BindContext for arguments that refer to objects or templates. These
    // operations are called with a null argument, so a context that resolves nothing is enough.
    struct NoRefs : BindContext {
        GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
        TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
    } ctx;
    // A false result means the call reported no error. The fog starts disabled in kModel, so the
    // enabled flag below shows that the operation really ran.
    EXPECT_FALSE(callOp(*fog, "FogOn", nullptr, ctx));
    EXPECT_TRUE(fog->enabled());
    EXPECT_FALSE(callOp(*fog, "FogOff", nullptr, ctx));
    EXPECT_FALSE(fog->enabled());
}

TEST(SceneSettings, ALoadedSceneSetsFogAndAmbientAndTheNextResetsThem) {
    auto rt = runtime();
    mustLoad(*rt, kModel);
    RenderSettings* s = renderSettings(rt->world());
    // The world hands out the runtime's own settings object, so writing through s below changes
    // what the runtime holds.
    ASSERT_EQ(s, &rt->renderSettings());
    EXPECT_TRUE(s->fog);
    EXPECT_FLOAT_EQ(s->fogStartDistance, 4);
    EXPECT_FLOAT_EQ(s->fogEndDistance, 40);
    // The blue byte of #336699 is 0x99 = 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(s->ambientLight.b, 0.6f, 1e-6f);
    // A component changing the fog while the scene runs keeps its change...
    s->fog = false;
    // Scene settings are applied on loading, not on every frame; otherwise these two frames would
    // turn the fog back on.
    rt->frames(2);
    EXPECT_FALSE(rt->renderSettings().fog);
    // ...until a scene without settings loads: the defaults again.
    mustLoad(*rt, json::parse(R"({"objects": []})"));
    EXPECT_FALSE(rt->renderSettings().fog);
    EXPECT_EQ(rt->renderSettings().ambientLight, RenderSettings{}.ambientLight);
}

TEST(SceneSettings, ReadsEachKnownKeyAndReportsBadValues) {
    // One row of the table: the settings text, the fog values expected from it, and how many
    // problems it should report.
    struct Case {
        const char* name;
        const char* settings;
        bool fog;
        FogMode mode;
        float density;
        size_t problems;
    };
    // Rows that leave a key out, or give it a bad value, expect its default: fog off, Linear,
    // density 0.01. Bad values are counted one by one, so the row with a bad "ambient", "on" and
    // "density" expects 3, while a "fog" that is no object counts once.
    const Case cases[] = {
        {"empty", R"({})", false, FogMode::Linear, 0.01f, 0},
        {"exponential", R"({"fog": {"on": true, "mode": "Exponential", "density": 0.2}})", true, FogMode::Exponential, 0.2f, 0},
        {"squared", R"({"fog": {"mode": "ExponentialSquared"}})", false, FogMode::ExponentialSquared, 0.01f, 0},
        {"others' keys are left alone", R"({"gravity": -9.8, "fog": {"on": true}})", true, FogMode::Linear, 0.01f, 0},
        {"bad mode", R"({"fog": {"mode": "Thick"}})", false, FogMode::Linear, 0.01f, 1},
        {"bad values keep defaults", R"({"ambient": "blue", "fog": {"on": 1, "density": "x"}})", false, FogMode::Linear, 0.01f, 3},
        {"fog not an object", R"({"fog": true})", false, FogMode::Linear, 0.01f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        RenderSettings s = sceneRenderSettings(json::parse(c.settings), &problems);
        EXPECT_EQ(s.fog, c.fog);
        EXPECT_EQ(s.fogMode, c.mode);
        EXPECT_FLOAT_EQ(s.fogDensity, c.density);
        EXPECT_EQ(problems.size(), c.problems);
        for (auto& p : problems) EXPECT_NE(p.find("settings: "), std::string::npos) << p;
    }
}

TEST(DebugLines, LastOneFrameOrTheirDurationInGameTime) {
    auto rt = runtime();
    mustLoad(*rt, json::parse(R"({"objects": []})"));
    World& w = rt->world();
    DebugDraw& d = rt->debugDraw();
    // A frame runs before anything is drawn, so both lines below are added between two frames, as
    // the expected lifetimes assume.
    rt->frame(0.1f);
    debugRay(w, {0, 0, 0}, {0, 0, 2}, {1, 0, 0, 1});
    debugLine(w, {0, 0, 0}, {1, 1, 1}, {0, 1, 0, 1}, 0.25f);
    ASSERT_EQ(d.lines().size(), 2u);
    // debugRay takes a start and a direction, and is stored as a line whose end is start plus
    // direction.
    EXPECT_EQ(d.lines()[0].to, (Vec3{0, 0, 2}));
    rt->frame(0.1f);   // the one-frame ray was drawn after the last frame
    ASSERT_EQ(d.lines().size(), 1u);
    EXPECT_EQ(d.lines()[0].color, (Color{0, 1, 0, 1}));
    // The green line had 0.25 seconds. The frame above used 0.1 and these three add 0.3, which
    // makes 0.4, so it has run out.
    rt->frames(3, 0.1f);
    EXPECT_TRUE(d.lines().empty());

    World bare;   // no runtime: nothing to draw into, and nothing breaks
    debugRay(bare, {}, {0, 1, 0});
    EXPECT_EQ(renderSettings(bare), nullptr);
}

} // namespace
} // namespace vorgo
