/*
 * Drives a World by hand and checks which component hooks run, in what order and in which step,
 * along with lookups, transforms and physics stepping. A test component records each hook as
 * "id:hook" in the fixture's log, which it reaches through a file-wide pointer set before a test
 * and cleared after it. Tests change objects, call world.step and compare the log. Activation
 * changes take effect inside the call, while starts, frame hooks and removals wait for a step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace vorgo;

namespace {

// Points at the running fixture's log. Probe writes through it without a null check, so its hooks
// may fire only between SetUp and TearDown.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal.
class Probe : public Component {
public:
    explicit Probe(std::string id = "p") : id_(std::move(id)) {}
    void onCreate() override { note("create"); }
    void onActivate() override { note("activate"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); ++frames; }
    void onDeactivate() override { note("deactivate"); }
    void onRemove() override { note("remove"); }
    int frames = 0;

private:
    void note(const char* what) { journal->push_back(id_ + ":" + what); }
    std::string id_;
};

// Overrides no hook, so it is the empty case for the flag tests.
class Idle : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    World world;
};

TEST_F(LifecycleTest, LoadRunsCreationInFileOrderThenStartsBeforeTheFirstFrame) {
    GameObject* a = world.createDetached("A");
    a->addComponent<Probe>("a");
    GameObject* b = world.createDetached("B", a);
    b->addComponent<Probe>("b");
    GameObject* off = world.createDetached("Off");
    off->setActive(false);
    off->addComponent<Probe>("off");
    // Only a and off are passed in; b comes along as a child of a.
    world.admit({a, off});
    world.step(1.0f / 60);
    // Create and activate run as a pair for each component, parent before child, and both starts
    // come before the first frame hook. The inactive object adds nothing, not even a create.
    std::vector<std::string> expected{"a:create", "a:activate", "b:create", "b:activate",
                                      "a:start",  "b:start",    "a:frame",  "b:frame"};
    EXPECT_EQ(log, expected);

    log.clear();
    off->setActive(true);
    // An object admitted inactive is created late: create and activate run inside setActive, and
    // the start is left for the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"off:create", "off:activate"}));
    world.step(1.0f / 60);
    // Entries 0 and 1 came from setActive, so index 2 is the first hook of this step: the start
    // runs ahead of the frame hooks of a and b.
    EXPECT_EQ(log[2], "off:start");
}

TEST_F(LifecycleTest, StepTableOnlyWalksComponentsThatHaveTheStep) {
    EXPECT_EQ(stepFlagsOf<Idle>(), kStepNone);
    // The flags follow from the hooks a type overrides. Of Probe's hooks only onFrame counts as a
    // step; onStart and the others do not.
    EXPECT_EQ(stepFlagsOf<Probe>(), kStepFrame);
}

TEST_F(LifecycleTest, EventFlagsSayWhichPhysicsHooksATypeHas) {
    struct Zone : Component {
        void onTriggerExit(Collider&) override {}
    };
    struct Bumper : Component {
        void onCollisionStay(const Collision&) override {}
    };
    // Inherited overrides count too: the trigger flag comes from Zone, the collision flag from the
    // hook added here. One hook of a kind is enough to set its flag.
    struct Both : Zone {
        void onCollisionEnter(const Collision&) override {}
    };
    EXPECT_EQ(eventFlagsOf<Idle>(), kStepNone);
    EXPECT_EQ(eventFlagsOf<Zone>(), kHearsTriggers);
    EXPECT_EQ(eventFlagsOf<Bumper>(), kHearsCollisions);
    EXPECT_EQ(eventFlagsOf<Both>(), kHearsTriggers | kHearsCollisions);
    GameObject* o = world.createObject("O");
    EXPECT_TRUE(o->addComponent<Both>()->hears(kHearsCollisions));
    EXPECT_FALSE(o->addComponent<Idle>()->hears(kHearsTriggers | kHearsCollisions));
}

TEST_F(LifecycleTest, DeactivationStopsFramesAndReactivationDoesNotCreateOrStartAgain) {
    GameObject* o = world.createObject("O");
    auto* p = o->addComponent<Probe>("o");
    world.step(0.01f);
    log.clear();
    o->setActive(false);
    world.step(0.01f);
    o->setActive(true);
    world.step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"o:deactivate", "o:activate", "o:frame"}));
    // One frame before the log was cleared and one after reactivation; the step in between found
    // the object inactive.
    EXPECT_EQ(p->frames, 2);
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag) {
    GameObject* parent = world.createObject("P");
    GameObject* child = world.createObject("C", parent);
    child->addComponent<Probe>("c");
    world.step(0.01f);
    parent->setActive(false);
    // The child's own flag stays true; only the combined state, which takes in its ancestors,
    // turns false.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(world.findWithTag("Untagged"), nullptr);
    parent->setActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    GameObject* o = world.createDetached("O");
    auto* p = o->addComponent<Probe>("o");
    p->setEnabled(false);
    world.admit({o});
    world.step(0.01f);
    // Being disabled holds back activate, start and frame, but not create. Enabling later brings
    // the other three without a second create.
    EXPECT_EQ(log, (std::vector<std::string>{"o:create"}));
    p->setEnabled(true);
    world.step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"o:create", "o:activate", "o:start", "o:frame"}));
}

TEST_F(LifecycleTest, RemovalHappensAtTheEndOfTheFrameAndRefsReadAsGone) {
    GameObject* o = world.createObject("O");
    world.createObject("Child", o)->addComponent<Probe>("c");
    ObjectRef ref = o;
    world.remove(o);
    EXPECT_TRUE(ref); // still there during the frame
    world.step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("Child"), nullptr);
    // Removing the parent takes the child along, and the child's component still gets its remove
    // hook.
    EXPECT_EQ(log.back(), "c:remove");
    // A new object may reuse the slot; the old ref must not see it.
    world.createObject("New");
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentAndItsObjectRemovedInOneFrame) {
    GameObject* o = world.createObject("O");
    Probe* p = o->addComponent<Probe>("p");
    ObjectRef ref = o;
    // Both the component and its owner are waiting for removal when the step ends. The owner's
    // removal would also reach the component, so the hook must be kept from running twice.
    world.remove(p);
    world.remove(o);
    world.step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p:remove"), 1);
}

TEST_F(LifecycleTest, DelayedRemovalSurvivesDeactivation) {
    GameObject* o = world.createObject("O");
    ObjectRef ref = o;
    world.remove(o, 0.5);
    o->setActive(false);
    // Half a second is 30 frames of 1/60, so after 29 (about 0.483 s) the object must still exist.
    // Two more steps follow instead of one to leave room for rounding in the summed time. The
    // countdown goes on although the object is inactive.
    for (int i = 0; i < 29; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(ref);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LookupsByTagNamePathAndComponent) {
    GameObject* ui = world.createObject("UI");
    GameObject* menu = world.createObject("Menu", ui);
    GameObject* btn = world.createObject("NewGame", menu);
    btn->setTag("Button");
    btn->addComponent<Idle>();
    GameObject* hidden = world.createObject("Hidden", ui);
    hidden->setTag("Button");
    // Shares the tag with btn but is inactive, so tag lookups and the plain find pass over it,
    // while findPath still returns it.
    hidden->setActive(false);

    EXPECT_EQ(world.findPath("UI/Menu/NewGame"), btn);
    EXPECT_EQ(world.findPath("UI/Hidden"), hidden);
    EXPECT_EQ(world.findPath("UI/Nope"), nullptr);
    EXPECT_EQ(world.findWithTag("Button"), btn);
    EXPECT_EQ(world.findAllWithTag("Button").size(), 1u);
    EXPECT_EQ(world.find("Hidden"), nullptr);
    EXPECT_EQ(world.find("Hidden", true), hidden);
    EXPECT_EQ(ui->getComponentInChildren<Idle>(), btn->getComponent<Idle>());
    EXPECT_EQ(btn->path(), "UI/Menu/NewGame");
    btn->setTag("Other");
    // Retagging must take btn out of the results for its old tag; the other holder of that tag is
    // inactive.
    EXPECT_EQ(world.findWithTag("Button"), nullptr);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    GameObject* p = world.createObject("P");
    p->transform().setPosition({1, 0, 0});
    p->transform().setEulerAngles({0, 90, 0});
    GameObject* c = world.createObject("C", p);
    c->transform().setLocalPosition({0, 0, 2});
    Vec3 w = c->transform().position();
    // The parent's 90 degree heading turns the local (0, 0, 2) into (2, 0, 0); adding its position
    // (1, 0, 0) gives x = 3.
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    c->detach();
    // Detaching keeps the world pose, so the parent's offset and heading are now part of the
    // child's own transform.
    EXPECT_NEAR(c->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(LifecycleTest, TimeScaleZeroHoldsPhysicsSteps) {
    struct Stepper : Component {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    auto* s = world.createObject("S")->addComponent<Stepper>();
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    // Sixty frames of 1/60 make one second, so about 50 physics steps means roughly 0.02 s each.
    // The margin of 1 covers a step that rounding moves across the boundary.
    EXPECT_NEAR(s->steps, 50, 1);
    world.time().timeScale = 0;
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    EXPECT_NEAR(s->steps, 50, 1);
}

} // namespace
