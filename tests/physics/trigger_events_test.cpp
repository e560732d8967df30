#include <functional>

#include "scene_fixture.h"

namespace vorgo {
namespace {

using test::PhysicsScene;
using test::Recorder;
using Log = std::vector<std::string>;

// What comes into the zone: every kind of collider must be seen.
enum class Visitor { KinematicBody, DynamicBody, PlainCollider, Trigger, Controller };
// How it leaves.
enum class Leave { MovesAway, ColliderDisabled, Deactivated, Removed, ZoneDisabled, ZoneDeactivated };

const char* visitorName(Visitor v) {
    switch (v) {
    case Visitor::KinematicBody: return "KinematicBody";
    case Visitor::DynamicBody: return "DynamicBody";
    case Visitor::PlainCollider: return "PlainCollider";
    case Visitor::Trigger: return "Trigger";
    case Visitor::Controller: return "Controller";
    }
    return "";
}

const char* leaveName(Leave l) {
    switch (l) {
    case Leave::MovesAway: return "MovesAway";
    case Leave::ColliderDisabled: return "ColliderDisabled";
    case Leave::Deactivated: return "Deactivated";
    case Leave::Removed: return "Removed";
    case Leave::ZoneDisabled: return "ZoneDisabled";
    case Leave::ZoneDeactivated: return "ZoneDeactivated";
    }
    return "";
}

void PrintTo(Visitor v, std::ostream* os) { *os << visitorName(v); }
void PrintTo(Leave l, std::ostream* os) { *os << leaveName(l); }

class TriggerVisit : public PhysicsScene, public ::testing::WithParamInterface<std::tuple<Visitor, Leave>> {};

TEST_P(TriggerVisit, EnterStayEveryStepAndOneExit) {
    auto [kind, leave] = GetParam();
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Recorder* zr = recorder(zone);
    GameObject* v = object("Visitor", {5, 0, 0});
    Collider* vc = nullptr;
    switch (kind) {
    case Visitor::KinematicBody: vc = box(v, {0.5f, 0.5f, 0.5f}); body(v, true); break;
    case Visitor::DynamicBody: vc = box(v, {0.5f, 0.5f, 0.5f}); body(v)->useGravity = false; break;
    case Visitor::PlainCollider: vc = box(v, {0.5f, 0.5f, 0.5f}); break;
    case Visitor::Trigger: vc = box(v, {0.5f, 0.5f, 0.5f}, true); break;
    case Visitor::Controller: {
        auto* cc = addRegistered<CharacterController>(*v);
        cc->radius = 0.3f;
        cc->height = 1;
        vc = cc;
        break;
    }
    }
    Recorder* vr = recorder(v);
    steps(2);
    EXPECT_TRUE(zr->log.empty());

    // Moved by its transform, as scripts and animations do.
    v->transform().setPosition({0.5f, 0, 0});
    steps(1);
    EXPECT_EQ(zr->log, Log{"enter Visitor"});
    EXPECT_EQ(vr->log, Log{"enter Zone"});
    steps(5);
    EXPECT_EQ(zr->stays["Visitor"], 5);
    EXPECT_EQ(vr->stays["Zone"], 5);

    switch (leave) {
    case Leave::MovesAway: v->transform().setPosition({5, 0, 0}); break;
    case Leave::ColliderDisabled: vc->setEnabled(false); break;
    case Leave::Deactivated: v->setActive(false); break;
    case Leave::Removed: world.remove(v); break;
    case Leave::ZoneDisabled: zone->getComponent<BoxCollider>()->setEnabled(false); break;
    case Leave::ZoneDeactivated: zone->setActive(false); break;
    }
    steps(3);
    // An inactive object hears nothing; a removed one heard its exit as it went.
    Log zoneWants = leave == Leave::ZoneDeactivated ? Log{"enter Visitor"} : Log{"enter Visitor", "exit Visitor"};
    Log visitorWants = leave == Leave::Deactivated ? Log{"enter Zone"} : Log{"enter Zone", "exit Zone"};
    EXPECT_EQ(zr->log, zoneWants);
    if (leave != Leave::Removed) {
        EXPECT_EQ(vr->log, visitorWants);
    }
    // A removal waits for the end of the frame, after that frame's step.
    EXPECT_EQ(zr->stays["Visitor"], leave == Leave::Removed ? 6 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    All, TriggerVisit,
    ::testing::Combine(::testing::Values(Visitor::KinematicBody, Visitor::DynamicBody, Visitor::PlainCollider,
                                         Visitor::Trigger, Visitor::Controller),
                       ::testing::Values(Leave::MovesAway, Leave::ColliderDisabled, Leave::Deactivated, Leave::Removed,
                                         Leave::ZoneDisabled, Leave::ZoneDeactivated)),
    [](const auto& info) {
        return std::string(visitorName(std::get<0>(info.param))) + "_" + leaveName(std::get<1>(info.param));
    });

TEST_F(PhysicsScene, ColliderThatComesBackEntersAgain) {
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Recorder* zr = recorder(zone);
    GameObject* v = object("Visitor", {0, 0, 0});
    BoxCollider* c = box(v, {0.5f, 0.5f, 0.5f});
    body(v, true);
    steps(2);
    c->setEnabled(false);
    c->setEnabled(true);
    steps(2);
    EXPECT_EQ(zr->log, (Log{"enter Visitor", "exit Visitor", "enter Visitor"}));
}

TEST_F(PhysicsScene, StationaryCollidersWithoutBodiesDoNotMeet) {
    // A zone laid over a floor: nothing to report until one of them moves.
    floor();
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Recorder* zr = recorder(zone);
    steps(3);
    EXPECT_TRUE(zr->log.empty());
    zone->transform().setPosition({0, 0.1f, 0});
    steps(1);
    EXPECT_EQ(zr->log, Log{"enter Floor"});
}

TEST_F(PhysicsScene, ViewVolumeThatHasNotMovedFindsThePickupItStartsIn) {
    GameObject* pickup = staticBox("Pickup", {0, 1, 0}, {1, 1, 1}, true);
    Recorder* pr = recorder(pickup);
    staticBox("PlayerView", {0, 1.2f, 0.3f}, {0.5f, 0.5f, 2}, true);
    steps(1);
    EXPECT_EQ(pr->log, Log{"enter PlayerView"});
}

TEST_F(PhysicsScene, ChildColliderOfABodyTellsTheBodysObjectToo) {
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* root = object("Cart", {0, 0, 0});
    body(root, true);
    Recorder* rootRec = recorder(root);
    GameObject* wheel = world.createObject("Wheel", root);
    box(wheel, {0.5f, 0.5f, 0.5f});
    Recorder* wheelRec = recorder(wheel);
    steps(1);
    EXPECT_EQ(rootRec->log, Log{"enter Zone"});
    EXPECT_EQ(wheelRec->log, Log{"enter Zone"});
    (void)zone;
}

// Events are gathered only for objects with hooks: a listener that joins later is heard
// from the next step on (as an enter, since nobody followed the pair before), and one
// that leaves takes its object's events with it.
TEST_F(PhysicsScene, AListenerAddedOrRemovedLaterIsFollowed) {
    floor();
    GameObject* crate = object("Crate", {0, 0.25f, 0});
    box(crate, {0.5f, 0.5f, 0.5f});
    body(crate);
    steps(5);
    Recorder* r = recorder(crate);
    steps(1);
    EXPECT_EQ(r->log, Log{"hit Floor"});
    ASSERT_EQ(r->collisions.size(), 1u);
    EXPECT_FALSE(r->collisions[0].contacts.empty());
    world.remove(r);
    steps(2);
    Recorder* late = recorder(crate);
    steps(2);
    EXPECT_EQ(late->log, Log{"hit Floor"});
}

TEST_F(PhysicsScene, HandlerThatDisablesTheOtherSideGetsNoStrayEvents) {
    struct Closer : Component {
        void onTriggerEnter(Collider& other) override { other.setEnabled(false); }
    };
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->addComponent<Closer>();
    Recorder* zr = recorder(zone);
    GameObject* v = object("Visitor", {0, 0, 0});
    box(v, {0.5f, 0.5f, 0.5f});
    body(v, true);
    Recorder* vr = recorder(v);
    steps(3);
    // The enter reaches both sides in full; the exits the closer caused follow it.
    EXPECT_EQ(zr->log, (Log{"enter Visitor", "exit Visitor"}));
    EXPECT_EQ(vr->log, (Log{"enter Zone", "exit Zone"}));
    EXPECT_TRUE(zr->stays.empty());
}

// Stays go only where somebody hears them; one who starts to listen in the middle of the
// events (a handler adds it) hears the stays that follow in the same step.
TEST_F(PhysicsScene, StaysReachWhoHearsThemAndOneAddedOnTheWay) {
    struct Stays : Component {
        int count = 0;
        void onTriggerStay(Collider&) override { ++count; }
    };
    struct Enters : Component {
        GameObject* target = nullptr;
        Stays* added = nullptr;
        int enters = 0;
        void onTriggerEnter(Collider&) override {
            ++enters;
            if (target && !added) added = target->addComponent<Stays>();
        }
    };
    struct Ticks : Component {
        int count = 0;
        void onPhysicsStep() override { ++count; }
    };
    auto* ticks = object("Clock", {50, 0, 0})->addComponent<Ticks>();
    staticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // Inside from the start, its collider on a child of its body; it hears its enter only.
    GameObject* a = object("A", {0.5f, 0, 0});
    body(a)->useGravity = false;
    GameObject* hand = object("Hand", {0.5f, 0, 0});
    hand->setParent(a);
    box(hand, {0.5f, 0.5f, 0.5f});
    auto* aEnters = a->addComponent<Enters>();
    GameObject* b = object("B", {5, 0, 0});
    box(b, {0.5f, 0.5f, 0.5f});
    body(b, true);
    auto* adder = b->addComponent<Enters>();
    adder->target = a;
    steps(3);
    ASSERT_EQ(aEnters->enters, 1);
    ASSERT_EQ(adder->added, nullptr);
    b->transform().setPosition({-0.5f, 0, 0});
    int from = ticks->count;
    steps(1);
    ASSERT_NE(adder->added, nullptr);
    ASSERT_EQ(ticks->count - from, 1);
    EXPECT_EQ(adder->added->count, 1); // A's stay came after B's enter, in the same step
    steps(4);
    EXPECT_EQ(adder->added->count, ticks->count - from);
    Stays* onHand = hand->addComponent<Stays>();
    from = ticks->count;
    steps(2);
    EXPECT_EQ(onHand->count, ticks->count - from);
    EXPECT_GT(onHand->count, 0);
}

} // namespace
} // namespace vorgo
