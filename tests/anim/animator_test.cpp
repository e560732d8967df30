// The state machine: parameters, transitions, Play, and how it sits in the frame.
#include "anim_fixture.h"

namespace vorgo::test {
namespace {

// Runs while the program's globals are set up, before a test starts, so that clips can reach the
// probe by these strings: "AnimProbe.level" in a track, "AnimProbe.Hit" in an event. A string
// renamed here breaks the clips and the expected messages of the clip and load tests.
const Registration probeReg = registerComponent<AnimProbe>("AnimProbe", [](auto& t) {
    t.field("level", &AnimProbe::level);
    t.field("count", &AnimProbe::count);
    t.field("on", &AnimProbe::on);
    t.field("tint", &AnimProbe::tint);
    t.op("Hit", &AnimProbe::Hit);
    t.op("Add", &AnimProbe::Add);
    t.op("Hide", &AnimProbe::Hide);
});

// States reached by triggers, a flag, a float, the end of a clip and from any state.
const Json kMachine = {
    {"parameters",
     {{"Open", "trigger"},
      {"Close", "trigger"},
      {"Kill", "trigger"},
      {"Do", "trigger"},
      {"Walk", "bool"},
      {"Forward", {{"type", "float"}, {"default", 0.25}}}}},
    {"default", "Closed"},
    {"states",
     {{{"name", "Closed"},
       {"transitions",
        {{{"to", "Open"}, {"when", {{{"trigger", "Open"}}}}},
         {{"to", "Walk"}, {"when", {{{"bool", "Walk"}}}}},
         {{"to", "Run"}, {"when", {{{"float", "Forward"}, {"greater", 0.5}}}}}}}},
      {{"name", "Open"}, {"transitions", {{{"to", "Closed"}, {"when", {{{"trigger", "Close"}}}}}}}},
      {{"name", "Walk"},
       {"transitions", {{{"to", "Closed"}, {"when", {{{"bool", "Walk"}, {"is", false}}}}}}}},
      {{"name", "Run"},
       {"transitions", {{{"to", "Closed"}, {"when", {{{"float", "Forward"}, {"less", 0.1}}}}}}}},
      {{"name", "Do"}, {"clip", {{"length", 0.5}}}, {"transitions", {{{"to", "End"}, {"exitTime", 1}}}}},
      {{"name", "End"}},
      {{"name", "Dead"}, {"clip", {{"length", 2}}}}}},
    {"anyState",
     {{{"to", "Dead"}, {"when", {{{"trigger", "Kill"}}}}}, {{"to", "Do"}, {"when", {{{"trigger", "Do"}}}}}}}};

class Machine : public AnimFixture {
  protected:
    // The controller goes to disk before the scene that names it is loaded. Comparing with an
    // empty list prints the load errors when there are some, and a failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        file("anim/machine.json", kMachine);
        ASSERT_EQ(load({animated("anim/machine.json")}), std::vector<std::string>{});
    }
};

TEST_F(Machine, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(animator().stateName(), "Closed");
    EXPECT_FLOAT_EQ(animator().GetFloat("Forward"), 0.25f);
    EXPECT_FALSE(animator().GetBool("Walk"));
    step();
    EXPECT_EQ(animator().stateName(), "Closed");
}

TEST_F(Machine, ATriggerMovesOnceAndIsUsedUp) {
    animator().SetTrigger("Open");
    EXPECT_TRUE(animator().GetTrigger("Open"));
    step();
    EXPECT_EQ(animator().stateName(), "Open");
    EXPECT_FALSE(animator().GetTrigger("Open"));
    animator().SetTrigger("Close");
    step();
    EXPECT_EQ(animator().stateName(), "Closed");
    // Both triggers are spent by now, so one that outlived its transition would show here as a
    // move back to "Open".
    step(3);
    EXPECT_EQ(animator().stateName(), "Closed");
}

TEST_F(Machine, AResetTriggerDoesNothing) {
    animator().SetTrigger("Open");
    animator().ResetTrigger("Open");
    step(2);
    EXPECT_EQ(animator().stateName(), "Closed");
}

TEST_F(Machine, ATriggerWaitsForAStateThatUsesIt) {
    animator().SetTrigger("Close"); // nothing leaves "Closed" on it
    step(2);
    EXPECT_EQ(animator().stateName(), "Closed");
    EXPECT_TRUE(animator().GetTrigger("Close"));
    animator().SetTrigger("Open");
    step();
    EXPECT_EQ(animator().stateName(), "Open");
    step(); // the old "Close" takes effect now
    EXPECT_EQ(animator().stateName(), "Closed");
}

TEST_F(Machine, FlagsAndFloatsChooseTheState) {
    struct Case {
        const char* what;
        bool walk;
        float forward;
        const char* there;
        bool walkAfter;
        float forwardAfter;
        const char* back;
    };
    // "Run" is entered above 0.5 and left below 0.1, so 0.3 keeps the machine there though it
    // would not have let it in. The comparison is strict: exactly 0.5 is not greater than 0.5 and
    // stays in "Closed". In the first row 0.25 keeps the float's transition quiet while the flag
    // acts.
    const Case cases[] = {
        {"flag on, then off", true, 0.25f, "Walk", false, 0.25f, "Closed"},
        {"float above, then below", false, 0.75f, "Run", false, 0.05f, "Closed"},
        {"float above, then between", false, 0.75f, "Run", false, 0.3f, "Run"},
        {"float on the threshold", false, 0.5f, "Closed", false, 0.5f, "Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one animator and the third ends in "Run", so each starts by putting it
        // back.
        animator().Play("Closed");
        animator().SetBool("Walk", c.walk);
        animator().SetFloat("Forward", c.forward);
        step();
        EXPECT_EQ(animator().stateName(), c.there);
        animator().SetBool("Walk", c.walkAfter);
        animator().SetFloat("Forward", c.forwardAfter);
        step();
        EXPECT_EQ(animator().stateName(), c.back);
        EXPECT_EQ(animator().GetBool("Walk"), c.walkAfter);
        EXPECT_FLOAT_EQ(animator().GetFloat("Forward"), c.forwardAfter);
    }
}

// Within a frame the transitions are looked at first and the time moves after. So four frames
// bring "Do" to 4 * 0.125 = 0.5 s, normalized time 1, and the exit at exitTime 1 is taken by the
// fifth.
TEST_F(Machine, TheEndOfAClipLeadsOn) {
    animator().SetTrigger("Do");
    step(); // enters "Do" and plays 0.125 s of its 0.5 s
    EXPECT_EQ(animator().stateName(), "Do");
    step(3); // 0.5 s: at the end
    EXPECT_EQ(animator().stateName(), "Do");
    EXPECT_FLOAT_EQ(animator().normalizedTime(), 1.0f);
    step();
    EXPECT_EQ(animator().stateName(), "End");
}

TEST_F(Machine, AnyStateLeavesEveryStateButDoesNotRestartItself) {
    for (const char* from : {"Closed", "Open", "Walk", "End"}) {
        SCOPED_TRACE(from);
        animator().Play(from);
        animator().SetTrigger("Kill");
        step();
        EXPECT_EQ(animator().stateName(), "Dead");
    }
    // The last round left "Dead" at 0.125 s and two frames make it 0.375. After the second "Kill"
    // the time must read 0.5; a restart would give 0.125.
    step(2);
    float played = animator().stateTime();
    animator().SetTrigger("Kill");
    step();
    EXPECT_EQ(animator().stateName(), "Dead");
    EXPECT_FLOAT_EQ(animator().stateTime(), played + kDt);
}

TEST_F(Machine, PlayStartsAStateFromItsBeginning) {
    animator().Play("Dead");
    step(4);
    EXPECT_FLOAT_EQ(animator().stateTime(), 0.5f);
    animator().Play("Dead");
    // Read before a step: Play acts at once and puts the time to 0 even for the state already
    // playing, unlike a transition from any state.
    EXPECT_EQ(animator().stateName(), "Dead");
    EXPECT_FLOAT_EQ(animator().stateTime(), 0.0f);
    step();
    EXPECT_FLOAT_EQ(animator().stateTime(), kDt);
    animator().Play("Nowhere"); // reported, ignored
    EXPECT_EQ(animator().stateName(), "Dead");
}

TEST_F(Machine, SpeedAndTimeScaleSetThePace) {
    animator().Play("Dead");
    animator().speed = 2;
    step(2);
    EXPECT_FLOAT_EQ(animator().stateTime(), 0.5f);
    world.time().timeScale = 0;
    // At scale 0 the whole machine waits, transitions too: "Do" stays set through five frames and
    // is taken in the first frame with time in it.
    animator().SetTrigger("Do");
    step(5);
    EXPECT_EQ(animator().stateName(), "Dead");
    EXPECT_FLOAT_EQ(animator().stateTime(), 0.5f);
    world.time().timeScale = 0.5f;
    step();
    EXPECT_EQ(animator().stateName(), "Do");
    EXPECT_FLOAT_EQ(animator().stateTime(), kDt); // half the time at twice the speed
}

TEST_F(Machine, UnscaledTimeRunsWhilePaused) {
    animator().unscaledTime = true;
    world.time().timeScale = 0;
    animator().SetTrigger("Open");
    step();
    EXPECT_EQ(animator().stateName(), "Open");
}

TEST_F(Machine, SwitchedOffItStandsStillAndStartsOverWhenBack) {
    struct Case {
        const char* what;
        void (*off)(GameObject&, bool);
    };
    const Case cases[] = {
        {"object inactive", [](GameObject& o, bool on) { o.setActive(on); }},
        {"component disabled", [](GameObject& o, bool on) { o.getComponent<Animator>()->setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = *world.findPath("Thing");
        // "Dead" and a raised "Walk" both differ from the defaults, so a reset of either can be
        // seen. "Dead" ignores the flag, which keeps the state known until the switch.
        animator().Play("Dead");
        animator().SetBool("Walk", true);
        step();
        ASSERT_EQ(animator().stateName(), "Dead");
        c.off(o, false);
        step(3);
        c.off(o, true);
        // Checked before a step, so the reset must be done by the time the switch returns. Had
        // "Walk" stayed true, the step below would lead from "Closed" to "Walk".
        EXPECT_EQ(animator().stateName(), "Closed");
        EXPECT_FLOAT_EQ(animator().stateTime(), 0.0f);
        EXPECT_FALSE(animator().GetBool("Walk"));
        step();
        EXPECT_EQ(animator().stateName(), "Closed");
    }
}

TEST_F(Machine, UnknownParametersAreIgnored) {
    animator().SetFloat("Turn", 1); // the walking body sets these on every controller
    animator().SetBool("OnGround", true);
    animator().SetBool("Open", true); // a trigger, not a flag
    EXPECT_FLOAT_EQ(animator().GetFloat("Turn"), 0.0f);
    // Had SetBool reached the trigger "Open", this frame would leave "Closed".
    step();
    EXPECT_EQ(animator().stateName(), "Closed");
}

TEST_F(Machine, ANamedParameterKeptByItsCallerFollowsTheControllerItIsSetOn) {
    // The same three handles serve the whole test, over a change of controller and a restart.
    // "Turn" is missing in the first controller and present in the second, so a failed lookup must
    // not be remembered for good.
    Animator::Param forward("Forward"), walk("Walk"), turn("Turn");
    animator().SetFloat(forward, 0.75f);
    animator().SetFloat(walk, 1); // a flag, not a float
    animator().SetFloat(turn, 1); // none
    step();
    EXPECT_EQ(animator().stateName(), "Run");
    EXPECT_FALSE(animator().GetBool("Walk"));
    // Another controller, its parameters in another order: the name finds its new place.
    animator().controller = parseController({{"parameters", {{"Turn", "float"}, {"Speed", "float"}, {"Forward", "float"}}},
                                             {"states", {{{"name", "Idle"}}}}},
                                            "other", {})
                                .controller;
    animator().SetFloat(forward, 0.5f);
    animator().SetFloat(turn, 2);
    EXPECT_FLOAT_EQ(animator().GetFloat("Forward"), 0.5f);
    EXPECT_FLOAT_EQ(animator().GetFloat("Turn"), 2.0f);
    // Nothing wrote "Speed"; a value here could mean that a place kept from the old parameters was
    // used in the new ones.
    EXPECT_FLOAT_EQ(animator().GetFloat("Speed"), 0.0f);
    // Started over after a deactivation: set again on the fresh values.
    world.findPath("Thing")->setActive(false);
    world.findPath("Thing")->setActive(true);
    animator().SetFloat(forward, 0.25f);
    EXPECT_FLOAT_EQ(animator().GetFloat("Forward"), 0.25f);
    EXPECT_FLOAT_EQ(animator().GetFloat("Turn"), 0.0f);
}

TEST_F(Machine, TheStateIsAFieldForPrintsButNotForScenes) {
    animator().SetTrigger("Open");
    step();
    EXPECT_EQ(getField(animator(), "state"), Json("Open"));
    EXPECT_EQ(getField(animator(), "controller"), Json("anim/machine.json"));
    struct None : BindContext {
        GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
        TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
    } none;
    // Both calls return an error or nothing: setting "state" is refused, while calling SetTrigger
    // by name succeeds and the next frame acts on it.
    EXPECT_TRUE(setField(animator(), "state", "Closed", none).has_value());
    EXPECT_FALSE(callOp(animator(), "SetTrigger", "Close", none).has_value());
    step();
    EXPECT_EQ(animator().stateName(), "Closed");
}

// Sets a trigger in its frame step and notes the state it sees in each.
class Firer : public Component {
  public:
    // Must be set before the first frame step, as onFrame uses it without a check.
    ComponentRef<Animator> target;
    int frame = 0;
    std::vector<std::string> seen;
    void onFrame() override {
        seen.push_back(target->stateName());
        // The state is noted first, and the counter is compared before it grows, so the trigger
        // falls in the second call: seen[1] is still "Closed" and seen[2] is "Do".
        if (frame++ == 1) target->SetTrigger("Do");
    }
};

TEST_F(Machine, ATriggerFromAFrameStepShowsInTheNextFrameStep) {
    auto* f = world.createObject("Firer")->addComponent<Firer>();
    f->target = &animator();
    step(3);
    EXPECT_EQ(f->seen, (std::vector<std::string>{"Closed", "Closed", "Do"}));
}

} // namespace
} // namespace vorgo::test
