/*
 * Writes scene and template files into a temporary folder, loads them through a SceneManager and
 * checks the objects that appear in the world or the errors that come back. Field values are bound
 * by their registered names, and references are resolved by path, from the scene's roots or inside
 * a template's own copy. Immediate loads return their errors, while loads requested during play
 * wait for the end of a step and report to the world's log. The last part tests the JSON parser by
 * itself, on numbers too large for a double.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/data/json_file.h"
#include "engine/data/scene_manager.h"
#include "tests/support/temp_dir.h"

namespace vorgo {
namespace {

using Json = nlohmann::json;

enum class Mode { Walk, Run };

// A component with one field of each kind the scene files bind.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    Vec3 offset;
    Mode mode = Mode::Walk;
    ObjectRef target;
    std::vector<ObjectRef> list;
    TemplateRef prefab;
    // Counts create hooks, so a test can tell that loading ran the hook exactly once.
    int created = 0;
    void onCreate() override { ++created; }
};

// These names are the keys that scene files use; a key not listed here is reported as an unknown
// field.
const Registration reg = registerComponent<Probe>("Probe", [](auto& t) {
    t.field("count", &Probe::count);
    t.field("speed", &Probe::speed);
    t.field("offset", &Probe::offset);
    t.enumField("mode", &Probe::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
    t.field("target", &Probe::target);
    t.field("list", &Probe::list);
    t.field("prefab", &Probe::prefab);
});

class Loading : public ::testing::Test {
protected:
    testing::TempDir content;
    World world;
    std::unique_ptr<SceneManager> scenes;

    void SetUp() override {
        // The order here gives the scene indices: First is 0 and Second is 1.
        content.write("build.json", R"({"scenes": ["First", "Second"]})");
        // The Bulb's target "." stands for the root of the template, the Lamp, not for the Bulb
        // itself.
        content.write("templates/lamp.json", R"({"name": "Lamp", "components": [{"type": "Probe", "count": 1}],
            "children": [{"name": "Bulb", "position": [0, 2, 0],
                          "components": [{"type": "Probe", "target": "."}]}]})");
        scenes = std::make_unique<SceneManager>(world, content.path());
        // The list must be loaded before load() can turn an index into a file name.
        ASSERT_TRUE(scenes->loadBuildList().empty());
        // As a system of the world, the manager gets its turn in each step, which is when a
        // requested scene change is carried out.
        world.addSystem(scenes.get());
    }
    // The manager is declared after the world and so destroyed before it; taking it out first
    // keeps the world from holding a dangling pointer.
    void TearDown() override { world.removeSystem(scenes.get()); }

    // Overwrites the file of the scene at this index, loads it right away and returns the
    // formatted errors; an empty result means success.
    std::vector<std::string> load(const std::string& sceneText, int index = 0) {
        content.write("scenes/" + scenes->scenes()[index] + ".json", sceneText);
        std::vector<std::string> out;
        for (auto& e : scenes->loadNow(index)) out.push_back(e.format());
        return out;
    }
    // The text is pasted straight after the component's type, so it must be empty or begin with a
    // comma. The scene also has A with a child B, as targets for references.
    static std::string probeScene(const std::string& probeFields) {
        return R"({"objects": [{"name": "A", "children": [{"name": "B"}]},
                   {"name": "P", "components": [{"type": "Probe")" +
               probeFields + "}]}]}";
    }
};

TEST_F(Loading, FieldsOfEveryKindBindAndReferencesResolveByPath) {
    ASSERT_EQ(load(probeScene(R"(, "count": 3, "speed": 1.5, "offset": [1, 2, 3], "mode": "Run",
                              "target": "A/B", "list": ["A", null, "A/B"], "prefab": "templates/lamp.json")")),
              std::vector<std::string>{});
    auto* p = world.findPath("P")->getComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->offset, Vec3(1, 2, 3));
    EXPECT_EQ(p->mode, Mode::Run);
    EXPECT_EQ(p->target.get(), world.findPath("A/B"));
    ASSERT_EQ(p->list.size(), 3u);
    // A null entry keeps its place in the list as an empty reference, so the size is still 3.
    EXPECT_EQ(p->list[1].get(), nullptr);
    EXPECT_EQ(p->created, 1);

    // A spawned template brings its children, with references inside it resolved per copy.
    GameObject* lamp = world.spawn(*p->prefab, {5, 0, 0}, Quat::euler(0, 90, 0));
    GameObject* bulb = lamp->findChild("Bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_NEAR(bulb->transform().position().x, 5, 1e-4);
    // The Bulb sits 2 above the Lamp, and a turn about the vertical axis leaves that offset alone:
    // (5, 0, 0) becomes (5, 2, 0).
    EXPECT_NEAR(bulb->transform().position().y, 2, 1e-4);
    EXPECT_EQ(bulb->getComponent<Probe>()->target.get(), lamp);
    GameObject* second = world.spawn(*p->prefab, {}, Quat());
    // Each copy must point at its own root; a reference resolved once and shared would lead back
    // to the first lamp.
    EXPECT_EQ(second->findChild("Bulb")->getComponent<Probe>()->target.get(), second);
}

// A template cannot name scene objects; a scene fills those references in by editing
// its instance, down to the children of a template nested in it.
TEST_F(Loading, EditsOfAnInstanceResolveReferencesFromTheSceneRoots) {
    // The nested instance is called Top here, and that name, not Lamp, is the one used in paths.
    content.write("templates/post.json", R"({"name": "Post", "children": [{"name": "Top", "template": "templates/lamp.json"}]})");
    // The keys under "edits" are paths below the instance, while the references inside them start
    // at the scene's roots. Switch comes after Street in the file, so references can be resolved
    // only once all the objects exist.
    ASSERT_EQ(load(R"({"objects": [
        {"name": "Street", "template": "templates/post.json",
         "edits": {"Top": [{"type": "Probe", "target": "Switch/Lever"}], "Top/Bulb": [{"type": "Probe", "count": 2}]}},
        {"name": "Switch", "children": [{"name": "Lever"}]}]})"),
              std::vector<std::string>{});
    auto* top = world.findPath("Street/Top")->getComponent<Probe>();
    auto* bulb = world.findPath("Street/Top/Bulb")->getComponent<Probe>();
    EXPECT_EQ(top->target.get(), world.findPath("Switch/Lever"));
    EXPECT_EQ(top->count, 1) << "an edit keeps what it does not set";
    EXPECT_EQ(bulb->count, 2);
    EXPECT_EQ(bulb->target.get(), world.findPath("Street/Top")) << "references inside the template stay its own";
    EXPECT_EQ(top->gameObject().getComponents<Probe>().size(), 1u) << "edited, not added";

    auto errors = load(R"({"objects": [{"name": "Street", "template": "templates/post.json",
                                        "edits": {"Top": [{"type": "Probe", "target": "Top"}]}}]})");
    ASSERT_EQ(errors.size(), 1u) << "paths in an edit start at the scene's roots, not at the instance";
    EXPECT_NE(errors[0].find("object 'Street/Top'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("dangling reference"), std::string::npos) << errors[0];
}

TEST_F(Loading, EveryProblemNamesFileObjectComponentFieldAndReason) {
    struct Case {
        std::string fields;
        std::string want;
    };
    // The full prefix is part of the match, so an error that leaves out the file, object or
    // component fails the test.
    const std::string where = "scenes/First.json: object 'P': component 'Probe': ";
    const Case cases[] = {
        {R"(, "cuont": 1)", where + "field 'cuont': unknown field"},
        {R"(, "count": "three")", where + "field 'count': expected"},
        {R"(, "count": 1.5)", where + "field 'count': expected"},
        {R"(, "offset": [1, 2])", where + "field 'offset': expected"},
        {R"(, "mode": "Fly")", where + "field 'mode':"},
        {R"(, "target": "A/C")", where + "field 'target': dangling reference: no object at path 'A/C'"},
        {R"(, "list": ["A", "Nowhere"])", where + "field 'list':"},
        {R"(, "prefab": "templates/none.json")", where + "field 'prefab': template 'templates/none.json'"},
        {R"(, "prefab": "../../etc/passwd")", "stay inside"},
    };
    for (const Case& c : cases) {
        auto errors = load(probeScene(c.fields));
        ASSERT_FALSE(errors.empty()) << c.fields;
        bool found = false;
        // One mistake may produce several errors, so the wanted text may be in any of them.
        for (auto& e : errors) found = found || e.find(c.want) != std::string::npos;
        EXPECT_TRUE(found) << c.fields << "\n got: " << errors[0];
        // A failed load must leave nothing behind, not even objects whose own data was fine.
        EXPECT_EQ(world.findPath("P"), nullptr);
    }
    auto errors = load(R"({"objects": [{"name": "Q", "components": [{"type": "Nope"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("object 'Q'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("unknown component"), std::string::npos) << errors[0];
}

TEST_F(Loading, BadJsonIsReportedWithLineAndColumn) {
    auto errors = load("{\"objects\": [\n  {\"name\": \"A\",,}\n]}");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/First.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line 2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("column"), std::string::npos) << errors[0];
}

TEST_F(Loading, AFailedLoadDuringPlayKeepsTheCurrentScene) {
    ASSERT_EQ(load(probeScene("")), std::vector<std::string>{});
    content.write("scenes/Second.json", probeScene(R"(, "target": "Gone")"));
    // This only asks for the change; the file is read during the next step, so the broken
    // reference shows up there.
    scenes->loadScene(1);
    world.step(1.0f / 60); // the load happens at the end of the frame, and fails
    EXPECT_EQ(scenes->currentName(), "First");
    EXPECT_NE(world.findPath("P"), nullptr);
    const auto& diags = world.log().diagnostics();
    ASSERT_FALSE(diags.empty());
    // The cause is logged first and the outcome last, so front names the missing path and back
    // says what happened to the scene.
    EXPECT_NE(diags.front().find("'Gone'"), std::string::npos) << diags.front();
    EXPECT_NE(diags.back().find("the current scene stays"), std::string::npos) << diags.back();

    content.write("scenes/Second.json", R"({"objects": [{"name": "Other"}]})");
    // A scene can be requested by name as well as by index.
    scenes->loadScene("Second");
    EXPECT_EQ(scenes->currentName(), "First"); // not before the frame ends
    world.step(1.0f / 60);
    EXPECT_EQ(scenes->currentIndex(), 1);
    // A successful change replaces the old scene's objects instead of adding to them.
    EXPECT_EQ(world.findPath("P"), nullptr);
    EXPECT_NE(world.findPath("Other"), nullptr);
}

} // namespace
} // namespace vorgo

namespace vorgo {
namespace {

// A double ends near 1.8e308, so 1e999 has no finite value. The parser must still accept the file
// and keep the number as written, so that the error can come from the field that reads it and
// quote the original text.
TEST(JsonText, NumbersBeyondADoubleAreKeptForTheFieldThatReadsThemToRefuse) {
    LoadError e;
    auto j = parseJsonText(R"({"a": [1e999, -1e999, 2.5], "s": "1e999", "big": 123456789012345678901234567890})", "f.json", e);
    ASSERT_TRUE(j) << e.format();
    EXPECT_TRUE(isOutOfRangeNumber((*j)["a"][0]));
    EXPECT_EQ(describeJson((*j)["a"][1]), "the number -1e999, which is out of range");
    EXPECT_EQ((*j)["a"][2], 2.5);
    // A string that looks like such a number stays an ordinary string.
    EXPECT_EQ((*j)["s"], "1e999");
    // Thirty digits are too many for a 64-bit integer but well within a double's range, so this is
    // a normal float.
    EXPECT_TRUE((*j)["big"].is_number_float());
    float f = 0;
    // The codec takes a context even for a plain float; this one resolves nothing.
    struct NoRefs : BindContext {
        GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
        TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
    } none;
    // set returns the reason for refusing the value.
    EXPECT_EQ(FieldCodec<float>::set(f, (*j)["a"][0], none), "the number 1e999, which is out of range");

    // A mistake after such a number is placed where it is in the file as written.
    EXPECT_FALSE(parseJsonText("[1e999, 1e999,\n  }", "f.json", e));
    // The brace follows two spaces on the second line, so it stands in column 3.
    EXPECT_NE(e.reason.find("line 2, column 3"), std::string::npos) << e.reason;
}

} // namespace
} // namespace vorgo
