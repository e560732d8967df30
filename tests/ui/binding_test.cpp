/*
 * Loads small JSON scenes in which a button or slider names an operation on another object, then
 * fires the control and looks at the target. Counter is the target component, registered by name
 * so that scenes can refer to it, and it records what it was called with. Bad bindings have to
 * surface as load errors, before anything goes live.
 */
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/loader.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace vorgo::test {
namespace {

using Json = nlohmann::json;

// A component whose operations the scene binds buttons and sliders to.
class Counter : public Component {
public:
    int hits = 0;
    float last = 0;
    std::string said;
    void Hit() { ++hits; }
    void Set(float v) { last = v; }
    void Say(std::string s) { said = std::move(s); }
};

// Runs during static initialization, so the name "BindCounter" and its operations are known before
// a test builds a scene. The bindings look up these strings, not the C++ method names.
const Registration reg = registerComponent<Counter>("BindCounter", [](auto& t) {
    t.field("hits", &Counter::hits);
    t.op("Hit", &Counter::Hit);
    t.op("Set", &Counter::Set);
    t.op("Say", &Counter::Say);
});

class Bindings : public UiFixture {
protected:
    // Builds `objects` as a scene; returns the formatted errors.
    std::vector<std::string> load(const Json& objects) {
        TemplateLibrary lib(".");
        SceneBuild b = buildScene(world, Json{{"objects", objects}}, "scene.json", lib);
        std::vector<std::string> out;
        for (auto& e : b.errors) out.push_back(e.format());
        // Roots join the world only if the whole scene built without errors. Otherwise each one is
        // discarded, which lets a test load several bad scenes into the same world.
        if (out.empty()) world.admit(b.roots);
        else
            for (GameObject* r : b.roots) world.discardDetached(r);
        return out;
    }
    // The JSON library reads a brace list as an object when every element is a pair starting with
    // a string, and as an array otherwise. That is why the component list needs one more level of
    // braces than a component.
    static Json button(Json onClick) {
        return {{"name", "Btn"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}, {"onClick", onClick}}}}};
    }
    static Json target() { return {{"name", "Target"}, {"components", {{{"type", "BindCounter"}}}}}; }
};

TEST_F(Bindings, AClickRunsEveryBindingInOrderWithItsArgument) {
    // SetActive comes last because it switches off the object the first two calls act on.
    Json calls = {{{"target", "Target"}, {"call", "BindCounter.Hit"}},
                  {{"target", "Target"}, {"call", "BindCounter.Say"}, {"arg", "hello"}},
                  {{"target", "Target"}, {"call", "GameObject.SetActive"}, {"arg", false}}};
    ASSERT_EQ(load({target(), button(calls)}), std::vector<std::string>{});
    // Fetched before the click, as the last binding deactivates the object.
    GameObject* t = world.findPath("Target");
    world.step(1.0f / 60);
    ui.click(*world.findPath("Btn"));
    auto* c = t->getComponent<Counter>();
    EXPECT_EQ(c->hits, 1);
    EXPECT_EQ(c->said, "hello");
    EXPECT_FALSE(t->activeSelf());
}

TEST_F(Bindings, ASliderPassesItsValueToABindingWithoutArgument) {
    // With maxValue at 10, the 7.5 set below is in range and reaches the binding unclamped.
    Json slider = {{"name", "Sens"},
                   {"components",
                    {{{"type", "RectTransform"}},
                     {{"type", "Slider"},
                      {"maxValue", 10},
                      {"onValueChanged", {{{"target", "Target"}, {"call", "BindCounter.Set"}}}}}}}};
    ASSERT_EQ(load({target(), slider}), std::vector<std::string>{});
    world.step(1.0f / 60);
    world.findPath("Sens")->getComponent<Slider>()->setValue(7.5f);
    EXPECT_FLOAT_EQ(world.findPath("Target")->getComponent<Counter>()->last, 7.5f);
}

TEST_F(Bindings, BadBindingsAreLoadErrorsThatNameTheField) {
    struct Case {
        Json call;
        const char* reason;
    };
    // Each row breaks one thing and gives a piece of the message it should cause. Target and Btn
    // both exist in every scene, so the 'Btn' row fails for its missing component and not for its
    // path.
    const Case cases[] = {
        {{{"target", "Nowhere"}, {"call", "BindCounter.Hit"}}, "no object at path 'Nowhere'"},
        {{{"target", "Target"}, {"call", "BindCounter.Fly"}}, "has no operation 'Fly'"},
        {{{"target", "Target"}, {"call", "Hit"}}, "not of the form Component.Operation"},
        {{{"target", "Btn"}, {"call", "BindCounter.Hit"}}, "'Btn' has no BindCounter"},
        {{{"target", "Target"}, {"call", "BindCounter.Hit"}, {"arg", 3}}, "takes no argument"},
        {{{"target", "Target"}, {"call", "BindCounter.Set"}, {"arg", "fast"}}, "BindCounter.Set"},
        {{{"target", "Target"}, {"call", "GameObject.SetActive"}}, "needs true or false"},
        {{{"target", "Target"}, {"cal", "BindCounter.Hit"}}, "unknown key 'cal'"},
    };
    for (const Case& c : cases) {
        // Json::array makes a one-element list explicitly; a brace list around a single Json value
        // can be taken as a plain copy.
        auto errors = load({target(), button(Json::array({c.call}))});
        // Stops here on any other count, since the lines below index errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.call.dump();
        EXPECT_NE(errors[0].find("object 'Btn'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("field 'onClick'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(world.findPath("Btn"), nullptr); // nothing of a failed scene is live
    }
}

} // namespace
} // namespace vorgo::test
