// What clips do to the animated object: keyed poses, flags, fields, and events.
#include "anim_fixture.h"

namespace vorgo::test {
namespace {

// A track without a path acts on the animated object itself, one with a path on the child found
// there. Numbers and vectors blend between keys, while the true/false tracks hold a key's value
// until the next key's time.
const Json kSwing = {
    {"length", 1},
    {"tracks",
     {{{"path", "Leaf"}, {"property", "rotation"}, {"keys", {{0, {0, 0, 0}}, {1, {0, 90, 0}}}}},
      {{"path", "Leaf"},
       {"property", "position"},
       {"keys", {{0, {0, 0, 0}}, {0.5, {2, 0, 0}}, {1, {2, 4, 0}}}}},
      {{"path", "Leaf/Knob"}, {"property", "scale"}, {"keys", {{0, {1, 1, 1}}, {1, {3, 3, 3}}}}},
      {{"path", "Panel"}, {"property", "active"}, {"keys", {{0, false}, {0.5, true}}}},
      {{"property", "AnimProbe.level"}, {"keys", {{0, 0}, {1, 10}}}},
      {{"property", "AnimProbe.count"}, {"keys", {{0, 0}, {1, 4}}}},
      {{"property", "AnimProbe.on"}, {"keys", {{0, false}, {0.75, true}}}},
      {{"property", "AnimProbe.tint"}, {"keys", {{0, {0, 0, 0, 1}}, {1, {1, 0.5, 0, 1}}}}}}},
    {"events",
     {{{"time", 0.25}, {"call", "AnimProbe.Hit"}}, {{"time", 1}, {"call", "AnimProbe.Add"}, {"arg", 5}}}}};

// No default is named, so the machine starts in "Rest", the first state. "Loop", "Hide" and "Once"
// have no transition leading in; the tests enter them with Play.
const Json kController = {
    {"parameters", {{"Swing", "trigger"}}},
    {"states",
     {{{"name", "Rest"}, {"transitions", {{{"to", "Swing"}, {"when", {{{"trigger", "Swing"}}}}}}}},
      {{"name", "Swing"}, {"clip", "anim/swing.clip.json"}},
      {{"name", "Loop"},
       {"loop", true},
       {"clip",
        {{"length", 0.5},
         {"events",
          {{{"time", 0}, {"call", "AnimProbe.Hit"}},
           {{"time", 0.25}, {"call", "AnimProbe.Add"}, {"arg", 1}}}}}}},
      {{"name", "Hide"},
       {"clip",
        {{"events",
          {{{"time", 0.25}, {"call", "AnimProbe.Hit"}},
           {{"time", 0.25}, {"call", "AnimProbe.Hide"}},
           {{"time", 0.25}, {"call", "AnimProbe.Add"}, {"arg", 1}}}}}}},
      {{"name", "Once"},
       {"clip", {{"events", {{{"time", 0}, {"call", "AnimProbe.Hit"}}}}}},
       {"transitions", {{{"to", "Rest"}, {"exitTime", 1}}}}}}}};

class Clips : public AnimFixture {
  protected:
    void SetUp() override {
        file("anim/swing.clip.json", kSwing);
        file("anim/thing.json", kController);
        Json kids = {{{"name", "Leaf"}, {"children", {{{"name", "Knob"}}}}},
                     {{"name", "Panel"}, {"active", false}}};
        ASSERT_EQ(load({animated("anim/thing.json", kids)}), std::vector<std::string>{});
        leaf = world.findPath("Thing/Leaf");
        panel = world.findPath("Thing/Panel");
    }
    // Into "Swing", then `seconds` of it.
    void swing(float seconds) {
        // The trigger is taken in the first counted frame, which also plays, so swing(0.375) is 3
        // frames and leaves the clip at exactly 0.375 s. The cast drops fractions, so pass
        // multiples of kDt, and the machine must be in "Rest".
        animator().SetTrigger("Swing");
        step(static_cast<int>(seconds / kDt));
    }
    GameObject* leaf = nullptr;
    GameObject* panel = nullptr;
};

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(Clips, ChildPosesFollowTheKeys) {
    struct Case {
        float at;
        Vec3 rotation, position, scale;
    };
    // At 0.75 the position lies halfway between the keys at 0.5 and 1, (2, 0, 0) and (2, 4, 0),
    // which gives (2, 2, 0); the scale is 1 + 2 * 0.75 = 2.5.
    const Case cases[] = {
        {0.25f, {0, 22.5f, 0}, {1, 0, 0}, {1.5f, 1.5f, 1.5f}},
        {0.75f, {0, 67.5f, 0}, {2, 2, 0}, {2.5f, 2.5f, 2.5f}},
        {1.5f, {0, 90, 0}, {2, 4, 0}, {3, 3, 3}}, // held at the end
    };
    float played = 0;
    animator().SetTrigger("Swing");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // The times count from the start of the clip, so the difference is what gets stepped: from
        // 0.25 to 0.75 is 4 frames. The rows must therefore ascend.
        step(static_cast<int>((c.at - played) / kDt));
        played = c.at;
        expectNear(leaf->transform().localEulerAngles(), c.rotation);
        expectNear(leaf->transform().localPosition(), c.position);
        expectNear(world.findPath("Thing/Leaf/Knob")->transform().localScale(), c.scale);
    }
}

TEST_F(Clips, ARestingStateLeavesThePoseAlone) {
    leaf->transform().setLocalPosition({7, 0, 0});
    step(2);
    expectNear(leaf->transform().localPosition(), {7, 0, 0});
}

TEST_F(Clips, ActiveFlagsSwitchAtTheirKeys) {
    swing(0.375f);
    EXPECT_FALSE(panel->activeSelf());
    step();
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(Clips, FieldsOfComponentsAreKeyedByName) {
    // At 0.625 s the level is 10 * 0.625 = 6.25 and green is 0.5 * 0.625 = 0.3125; "on" waits for
    // its key at 0.75, which the step below reaches.
    swing(0.625f);
    EXPECT_FLOAT_EQ(probe().level, 6.25f);
    EXPECT_EQ(probe().count, 3); // 2.5 rounds away from zero
    EXPECT_FALSE(probe().on);
    EXPECT_NEAR(probe().tint.r, 0.625f, 1e-5f);
    EXPECT_NEAR(probe().tint.g, 0.3125f, 1e-5f);
    step();
    EXPECT_TRUE(probe().on);
}

TEST_F(Clips, EventsRunOnceAtTheirTime) {
    swing(0.125f);
    EXPECT_EQ(probe().hits, 0);
    step(); // 0.25: exactly on the event
    EXPECT_EQ(probe().hits, 1);
    step(5); // 0.875
    EXPECT_EQ(probe().added, 0);
    step(); // 1.0: the end
    EXPECT_EQ(probe().added, 5);
    step(8); // held at the end: nothing again
    EXPECT_EQ(probe().hits, 1);
    EXPECT_EQ(probe().added, 5);
}

TEST_F(Clips, PlayingAgainRunsTheEventsAgain) {
    swing(1);
    animator().Play("Swing");
    step(8);
    EXPECT_EQ(probe().hits, 2);
    EXPECT_EQ(probe().added, 10);
}

TEST_F(Clips, ALoopRunsItsEventsOncePerPass) {
    struct Case {
        const char* what;
        float dt, speed;
        int frames;
        int hits, added; // passes started, passes past their middle
    };
    // A pass is 0.5 s with Hit at 0 and Add at 0.25. In the last row a frame moves 0.25 * 3 = 0.75
    // s, more than a pass, and no event may be skipped: up to 1.5 s, both ends included, Hit falls
    // at 0, 0.5, 1 and 1.5, and Add at 0.25, 0.75 and 1.25.
    const Case cases[] = {
        {"small steps", 0.125f, 1, 5, 2, 1},             // 0.625 s
        {"steps on the events", 0.25f, 1, 4, 3, 2},      // 1.0 s: the third pass starts
        {"steps longer than a pass", 0.25f, 3, 2, 4, 3}, // 1.5 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe().hits = probe().added = 0;
        animator().speed = c.speed;
        animator().Play("Loop");
        step(c.frames, c.dt);
        EXPECT_EQ(probe().hits, c.hits);
        EXPECT_EQ(probe().added, c.added);
    }
}

// The clip gives no length, yet its event must run before the exit at its end leads to "Rest".
// Three frames leave room for the event to show up twice if it were run again.
TEST_F(Clips, AnEventAtTheStartOfAnEmptyClipRunsOnce) {
    animator().Play("Once");
    step(3);
    EXPECT_EQ(animator().stateName(), "Rest");
    EXPECT_EQ(probe().hits, 1);
}

TEST_F(Clips, AnEventThatSwitchesTheObjectOffEndsTheStepsEvents) {
    // The three events stand at 0.25, reached by the second frame, and run in the order listed:
    // Hit counts, Hide switches the object off, and Add behind it is dropped.
    animator().Play("Hide");
    step(2);
    EXPECT_EQ(probe().hits, 1);
    EXPECT_EQ(probe().added, 0);
    EXPECT_FALSE(world.findPath("Thing")->activeSelf());
}

TEST_F(Clips, TimeScaleZeroHoldsKeysAndEvents) {
    swing(0.125f);
    world.time().timeScale = 0;
    step(10);
    EXPECT_EQ(probe().hits, 0);
    EXPECT_FLOAT_EQ(probe().level, 1.25f);
    world.time().timeScale = 1;
    step();
    EXPECT_EQ(probe().hits, 1);
    EXPECT_FLOAT_EQ(probe().level, 2.5f);
}

} // namespace
} // namespace vorgo::test
