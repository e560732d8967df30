/*
 * Registers a component's fields and operations under text names, then reads, writes and calls
 * them by those names with JSON values. A bind context turns object paths in the JSON into
 * objects. setField and callOp hand back an error when they refuse and nothing when they succeed,
 * so a false result means success here.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

using namespace vorgo;

namespace {

class Gadget : public Component {
public:
    enum class Mode { Off, Slow, Fast };
    bool on = false;
    int count = 3;
    float speed = 1.5f;
    std::string label;
    Vec3 offset;
    std::vector<ObjectRef> targets;
    Mode mode = Mode::Off;
    int pressed = 0;
    void Press() { ++pressed; }
    void Add(int n) { count += n; }
};

// Kept at namespace scope so that the type is registered as the program starts, before a test adds
// it or looks up a field.
const Registration reg = registerComponent<Gadget>("Gadget", [](auto& t) {
    t.field("on", &Gadget::on);
    t.field("count", &Gadget::count);
    t.field("speed", &Gadget::speed);
    t.field("label", &Gadget::label);
    t.field("offset", &Gadget::offset);
    t.field("targets", &Gadget::targets);
    // The listed words are the accepted JSON values and also what formatValue prints.
    t.enumField("mode", &Gadget::mode, {{"Off", Gadget::Mode::Off}, {"Slow", Gadget::Mode::Slow}, {"Fast", Gadget::Mode::Fast}});
    t.op("Press", &Gadget::Press);
    t.op("Add", &Gadget::Add);
});

// Looks paths up in one world, which it holds by reference, so the world must outlive it.
class WorldContext : public BindContext {
public:
    explicit WorldContext(World& w) : w_(w) {}
    // The error string stays untouched when nothing is found; the null result alone must make the
    // write fail, as the "Nope" case shows.
    GameObject* resolveObject(std::string_view path, std::string&) const override { return w_.findPath(path); }
    TemplateRef loadTemplate(std::string_view, std::string& e) const override {
        e = "no templates here";
        return nullptr;
    }

private:
    World& w_;
};

TEST(Reflection, FieldsReadAndWriteByNameWithTypeChecks) {
    World w;
    GameObject* o = w.createObject("O");
    w.createObject("T1");
    auto* g = addRegistered<Gadget>(*o);
    ASSERT_EQ(g->typeName(), "Gadget");
    WorldContext ctx(w);

    struct Case { const char* field; Json value; bool ok; };
    // The cases run in order on the same component, so a refused write must leave the last
    // accepted value. For example count takes 7, then refuses 2.5 and "7", and still reads 7
    // below. An integer is fine for a float field, but a fraction is not for an integer one.
    const Case cases[] = {
        {"on", true, true},          {"on", 1, false},
        {"count", 7, true},          {"count", 2.5, false},  {"count", "7", false},
        {"speed", 2, true},          {"label", "hi", true},  {"label", 3, false},
        {"offset", Json::array({1, 2, 3}), true},            {"offset", Json::array({1, 2}), false},
        {"targets", Json::array({"T1"}), true},              {"targets", Json::array({"Nope"}), false},
        {"mode", "Fast", true},      {"mode", "Warp", false}, {"missing", 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(!setField(*g, c.field, c.value, ctx).has_value(), c.ok) << c.field << " " << c.value;

    EXPECT_EQ(formatValue(*getField(*g, "offset")), "1.0 2.0 3.0");
    EXPECT_EQ(formatValue(*getField(*g, "on")), "true");
    EXPECT_EQ(formatValue(*getField(*g, "speed")), "2.0");
    EXPECT_EQ(formatValue(*getField(*g, "count")), "7");
    EXPECT_EQ(formatValue(*getField(*g, "mode")), "Fast");
    // The later write of "Nope" was refused, so the list still holds T1.
    EXPECT_EQ(g->targets.at(0).get(), w.findPath("T1"));
}

TEST(Reflection, OperationsAreCalledByNameWithTheirArgument) {
    World w;
    auto* g = addRegistered<Gadget>(*w.createObject("O"));
    WorldContext ctx(w);
    EXPECT_FALSE(callOp(*g, "Press", nullptr, ctx));
    EXPECT_FALSE(callOp(*g, "Add", 4, ctx));
    EXPECT_TRUE(callOp(*g, "Add", nullptr, ctx));   // missing argument
    EXPECT_TRUE(callOp(*g, "Press", 1, ctx));       // unexpected argument
    EXPECT_TRUE(callOp(*g, "Fly", nullptr, ctx));
    // The refused call with an argument must not have run the method.
    EXPECT_EQ(g->pressed, 1);
    // The default 3 plus the one accepted Add of 4.
    EXPECT_EQ(g->count, 7);
}

TEST(Reflection, FloatsPrintShortestWithADecimalPoint) {
    EXPECT_EQ(formatFloat(0.5), "0.5");
    EXPECT_EQ(formatFloat(1.0), "1.0");
    // Widened to double, this float is about 0.10000000149; the printed digits must be the
    // shortest that identify the float.
    EXPECT_EQ(formatFloat(static_cast<float>(0.1)), "0.1");
    EXPECT_EQ(formatFloat(-3.25), "-3.25");
}

} // namespace
