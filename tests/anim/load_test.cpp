// Loading controllers: errors that keep a scene from loading, the game's own
// controllers, and an Animator in a running program.
#include <fstream>
#include <sstream>

#include "anim_fixture.h"
#include "engine/ui/image.h"

namespace vorgo::test {
namespace {

class Loading : public AnimFixture {};

const Json kGoodClip = {{"tracks", {{{"property", "AnimProbe.level"}, {"keys", {{0, 0}, {1, 1}}}}}}};

// The braces round `state` make a list of one, as "states" must be a list; in the error paths this
// state is 'states[0]'.
Json oneState(const Json& state, const Json& params = Json::object()) {
    return {{"parameters", params}, {"states", {state}}};
}

TEST_F(Loading, ABadControllerKeepsTheSceneFromLoading) {
    struct Case {
        const char* what;
        // Raw text rather than Json, so that a row can hold a file that does not parse.
        std::string text;              // the controller file, as written
        std::vector<std::string> says; // in the one error
    };
    auto text = [](const Json& j) { return j.dump(); };
    // The parameters for the rows about transitions: "Do" exists and is a trigger, so "Go" is
    // unknown and a "bool" condition on "Do" has the wrong type.
    const Json trig = {{"Do", "trigger"}};
    // A row holds a single mistake, as the loop accepts exactly one error. Paths in the messages
    // count from 0 and begin at the root of the file at fault: 'states[0].clip...' for a clip
    // written inline, 'tracks[0]...' for a clip in its own file.
    const Case cases[] = {
        {"bad JSON", "{\"states\": [", {"anim/bad.json", "bad JSON at line 1"}},
        {"no states", text({{"parameters", trig}}), {"anim/bad.json", "'states'", "non-empty list"}},
        {"unknown key",
         text({{"states", {{{"name", "A"}}}}, {"layers", 2}}),
         {"'layers'", "unknown controller key"}},
        {"transition to nowhere",
         text(oneState({{"name", "A"}, {"transitions", {{{"to", "Opne"}, {"when", {{{"trigger", "Do"}}}}}}}},
                       trig)),
         {"anim/bad.json", "'states[0].transitions[0].to'", "no state 'Opne'"}},
        {"unknown parameter",
         text(oneState({{"name", "A"}, {"transitions", {{{"to", "A"}, {"when", {{{"trigger", "Go"}}}}}}}},
                       trig)),
         {"no parameter 'Go'"}},
        {"parameter of another type",
         text(
             oneState({{"name", "A"}, {"transitions", {{{"to", "A"}, {"when", {{{"bool", "Do"}}}}}}}}, trig)),
         {"'states[0].transitions[0].when[0].bool'", "is not a bool"}},
        {"transition without a reason",
         text(oneState({{"name", "A"}, {"transitions", {{{"to", "A"}}}}})),
         {"needs conditions"}},
        {"two states of a name",
         text({{"states", {{{"name", "A"}}, {{"name", "A"}}}}}),
         {"a second state named 'A'"}},
        {"clip outside the content", text(oneState({{"name", "A"}, {"clip", "../x.json"}})), {"stay inside"}},
        {"missing clip file",
         text(oneState({{"name", "A"}, {"clip", "anim/none.clip.json"}})),
         {"anim/none.clip.json", "cannot read"}},
        {"unknown component in a clip",
         text(oneState({{"name", "A"}, {"clip", "anim/bad.clip.json"}})),
         {"anim/bad.clip.json", "'tracks[0].property'", "unknown component 'Nope'"}},
        {"unknown field",
         text(oneState({{"name", "A"},
                        {"clip", {{"tracks", {{{"property", "AnimProbe.levle"}, {"keys", {{0, 1}}}}}}}}})),
         {"'states[0].clip.tracks[0].property'", "no field 'levle'"}},
        {"key of the wrong kind",
         text(oneState(
             {{"name", "A"}, {"clip", {{"tracks", {{{"property", "active"}, {"keys", {{0, 1}}}}}}}}})),
         {"'states[0].clip.tracks[0].keys[0]'", "expected true or false"}},
        {"keys out of order",
         text(oneState(
             {{"name", "A"},
              {"clip", {{"tracks", {{{"property", "AnimProbe.level"}, {"keys", {{1, 0}, {0.5, 1}}}}}}}}})),
         {"key times must ascend"}},
        {"event to an unknown operation",
         text(oneState({{"name", "A"}, {"clip", {{"events", {{{"time", 0}, {"call", "AnimProbe.Hti"}}}}}}})),
         {"'states[0].clip.events[0].call'", "no operation 'Hti'"}},
        {"event with the wrong argument",
         text(oneState({{"name", "A"},
                        {"clip", {{"events", {{{"time", 0}, {"call", "AnimProbe.Add"}, {"arg", "x"}}}}}}})),
         {"needs an int argument"}},
    };
    file("anim/bad.clip.json", {{"tracks", {{{"property", "Nope.level"}, {"keys", {{0, 1}}}}}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows overwrite one file, so a load has to read it again and not answer from what an
        // earlier row left.
        content.write("anim/bad.json", c.text);
        auto errors = load({animated("anim/bad.json")});
        ASSERT_EQ(errors.size(), 1u);
        // rfind from position 0 can match at the start or nowhere, so this tests for a prefix: the
        // message must lead from the scene through the object to the field.
        EXPECT_EQ(
            errors[0].rfind("scene.json: object 'Thing': component 'Animator': field 'controller': ", 0), 0u)
            << errors[0];
        for (const std::string& s : c.says)
            EXPECT_NE(errors[0].find(s), std::string::npos) << errors[0];
        // One bad controller fails the whole scene: its object is not in the world afterwards.
        EXPECT_EQ(world.findPath("Thing"), nullptr);
    }
}

TEST_F(Loading, AControllerMayBeMissingInlineOrNone) {
    file("anim/good.clip.json", kGoodClip);
    struct Case {
        const char* what;
        Json controller;
        std::string error; // empty: loads
    };
    // null is a valid value and means no controller, while another JSON type such as 3 is an
    // error. The inline row shows that a clip file is still found when the controller has no file
    // of its own.
    const Case cases[] = {
        {"no file", "anim/none.json", "anim/none.json: cannot read"},
        {"not a file name", 3, "expected an animation controller file or null"},
        {"outside the content", "/etc/passwd", "stay inside"},
        {"null", nullptr, ""},
        {"inline, with a clip file", oneState({{"name", "A"}, {"clip", "anim/good.clip.json"}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row builds in a world of its own, so what one row leaves cannot reach the next.
        World fresh;
        TemplateLibrary lib(content.path());
        SceneBuild b =
            buildScene(fresh, Json{{"objects", Json::array({animated(c.controller)})}}, "scene.json", lib);
        if (c.error.empty()) {
            // The text after << is built for a failed check alone, so front() is not called on the
            // empty list.
            EXPECT_TRUE(b.errors.empty()) << b.errors.front().format();
        } else {
            ASSERT_EQ(b.errors.size(), 1u);
            EXPECT_NE(b.errors[0].format().find(c.error), std::string::npos) << b.errors[0].format();
        }
        // The built roots are still detached, so they are handed back to `fresh` before it goes
        // out of scope, after builds with errors too.
        for (GameObject* r : b.roots)
            fresh.discardDetached(r);
    }
}

TEST_F(Loading, ObjectsNamingOneFileShareItsController) {
    file("anim/one.json", oneState({{"name", "A"}}));
    Json second = animated("anim/one.json");
    second["name"] = "Other";
    ASSERT_EQ(load({animated("anim/one.json"), second}), std::vector<std::string>{});
    EXPECT_EQ(animator().controller, world.findPath("Other")->getComponent<Animator>()->controller);
}

// The game's own controllers, from the content folder.
class GameContent : public AnimFixture {
  protected:
    // The scene is written in the test, but its controllers come from the game's content folder,
    // so a change to those files can break these tests.
    std::vector<std::string> loadFromContent(const Json& object) {
        return loadFrom(VORGO_CONTENT_DIR, {object});
    }
};

TEST_F(GameContent, TheDoorOpensAndCloses) {
    Json door = {{"name", "Door"},
                 {"components", {{{"type", "Animator"}, {"controller", "anim/door.json"}}}},
                 {"children", {{{"name", "Leaf"}}}}};
    ASSERT_EQ(loadFromContent(door), std::vector<std::string>{});
    auto* a = world.findPath("Door")->getComponent<Animator>();
    Transform& leaf = world.findPath("Door/Leaf")->transform();
    EXPECT_EQ(a->stateName(), "Closed");
    a->SetTrigger("Open");
    step();
    EXPECT_EQ(a->stateName(), "Open");
    // With the frame above that makes 8 frames, 1 s, by which the leaf stands at 90 degrees.
    step(7);
    EXPECT_NEAR(leaf.localEulerAngles().y, 90, 1e-3f);
    a->SetTrigger("Close");
    step(8);
    EXPECT_EQ(a->stateName(), "Close");
    // An angle close to 0 may be given as 359.9999. Adding 180, taking the remainder by 360 and
    // subtracting 180 turns that into -0.0001, and leaves 0.0001 as it is.
    EXPECT_NEAR(std::fmod(leaf.localEulerAngles().y + 180, 360) - 180, 0, 1e-3f);
}

TEST_F(GameContent, TheGameManagerFadesOutAndIn) {
    Json manager = {
        {"name", "GameManager"},
        {"components", {{{"type", "Animator"}, {"controller", "anim/game_manager.json"}}}},
        {"children", {{{"name", "Fade"}, {"active", false}, {"components", {{{"type", "Image"}}}}}}}};
    ASSERT_EQ(loadFromContent(manager), std::vector<std::string>{});
    auto* a = world.findPath("GameManager")->getComponent<Animator>();
    GameObject* fade = world.findPath("GameManager/Fade");
    EXPECT_EQ(a->stateName(), "Idle");
    struct Case {
        const char* trigger;
        int frames; // of 0.125 s
        const char* state;
        bool shown;
        float alpha;
    };
    // The rows follow on from each other, so their order matters. "Do" gets to alpha 1 in 8
    // frames, 1 s, and the last row stops it halfway at 4. The "End" rows take one frame more than
    // the fade before them (9 to 8, 5 to 4), because the exit at a clip's end is taken in the
    // frame after it.
    const Case cases[] = {
        {"Do", 8, "Do", true, 1},      {"End", 9, "Idle", false, 0}, {"Do1", 4, "Do1", true, 1},
        {"End1", 5, "Idle", false, 0}, {"Do", 4, "Do", true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        a->SetTrigger(c.trigger);
        step(c.frames);
        EXPECT_EQ(a->stateName(), c.state);
        EXPECT_EQ(fade->activeSelf(), c.shown);
        EXPECT_NEAR(fade->getComponent<Image>()->color.a, c.alpha, 1e-5f);
    }
}

TEST_F(GameContent, EveryControllerInTheContentLoads) {
    for (auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VORGO_CONTENT_DIR) / "anim")) {
        std::string name = entry.path().filename().string();
        // A name like "x.clip.json" also has the extension ".json", so clips have to be left out
        // by the longer ending.
        if (entry.path().extension() != ".json" || name.ends_with(".clip.json")) continue;
        SCOPED_TRACE(name);
        ControllerLoad l = loadController(VORGO_CONTENT_DIR, "anim/" + name);
        // ADD_FAILURE does not stop the test, so one run lists the errors of each broken
        // controller.
        for (auto& e : l.errors)
            ADD_FAILURE() << e.format();
        EXPECT_TRUE(l.controller);
    }
}

TEST(AnimatorInTheProgram, ScenesLoadWithControllersOrNotAtAll) {
    Json thing = {{"name", "Thing"},
                  {"components", {{{"type", "Animator"}, {"controller", "anim/thing.json"}}}}};
    Json broken = {{"name", "Thing"},
                   {"components", {{{"type", "Animator"}, {"controller", "anim/broken.json"}}}}};
    // Scenes are loaded by their place in this list: 0 is "Good", 1 is "Bad".
    vorgo::testing::Harness h({{"Good", Json{{"objects", Json::array({thing})}}},
                               {"Bad", Json{{"objects", Json::array({broken})}}}});
    Json controller = {{"parameters", {{"Do", "trigger"}}},
                       {"states",
                        {{{"name", "A"}, {"transitions", {{{"to", "B"}, {"when", {{{"trigger", "Do"}}}}}}}},
                         {{"name", "B"}}}}};
    // Controllers are read when a scene loads, so it is enough to write them after the harness is
    // made and before mustLoad.
    h.content.write("anim/thing.json", controller.dump());
    h.content.write("anim/broken.json", "{}");
    h.mustLoad(0);
    auto* a = h.world().findPath("Thing")->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->stateName(), "A");
    a->SetTrigger("Do");
    h.frames(1);
    EXPECT_EQ(a->stateName(), "B");
    // "{}" has no 'states', so this load fails, and the scene that was running stays.
    auto errors = h.load(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("anim/broken.json"), std::string::npos) << errors[0];
    EXPECT_EQ(h.scene(), "Good");
}

} // namespace
} // namespace vorgo::test
