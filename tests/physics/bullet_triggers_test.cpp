#include "engine/physics/character_mover.h"
#include "physics_test_util.h"

#include <algorithm>
#include <map>

namespace vorgo::phys {
namespace {

using test::boxBody;
using test::staticBox;

// Counts the events of each (trigger, other) pair over a run.
struct Tally {
    struct Counts {
        int enter = 0, stay = 0, leave = 0;
    };
    std::map<std::pair<ColliderId, ColliderId>, Counts> pairs;
    void add(const PhysicsWorld& w) {
        for (const TriggerEvent& e : w.triggerEvents()) {
            Counts& c = pairs[{e.trigger, e.other}];
            if (e.phase == ContactPhase::Enter) ++c.enter;
            if (e.phase == ContactPhase::Stay) ++c.stay;
            if (e.phase == ContactPhase::Leave) ++c.leave;
        }
    }
    Counts of(ColliderId t, ColliderId o) const {
        auto it = pairs.find({t, o});
        return it == pairs.end() ? Counts{} : it->second;
    }
};

class Triggers : public ::testing::Test {
protected:
    PhysicsWorld w;
    ColliderId zone = staticBox(w, {0, 1, 0}, {1, 1, 1}, {}, 0, true, 42);

    void step(Tally& t, int n = 1) {
        for (int i = 0; i < n; ++i) {
            w.step(0.02f);
            t.add(w);
        }
    }
};

TEST_F(Triggers, KinematicBodyPassingThroughGetsEnterStaysAndOneLeave) {
    auto k = boxBody(w, {-3, 1, 0}, {0.25f, 0.25f, 0.25f}, 1, true);
    Tally t;
    int insideSteps = 0;
    for (int i = 1; i <= 60; ++i) {
        float x = -3 + 0.1f * i;
        w.moveKinematic(k.body, {x, 1, 0}, {});
        w.step(0.02f);
        t.add(w);
        if (std::fabs(x) < 1.25f) ++insideSteps;
        for (const TriggerEvent& e : w.triggerEvents()) {
            EXPECT_EQ(e.trigger, zone);
            EXPECT_EQ(e.triggerUser, 42u);
        }
    }
    Tally::Counts c = t.of(zone, k.collider);
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(c.leave, 1);
    EXPECT_NEAR(c.stay, insideSteps - 1, 1);
}

TEST_F(Triggers, RealOverlapNotBoundingBoxes) {
    // A sphere at the zone's corner: inside its bounding box, outside its rotated shape.
    ColliderId diamond = staticBox(w, {10, 1, 0}, {1, 1, 1}, Quat::euler(0, 45, 0), 0, true);
    auto s = *w.createBody({.position = {10 + 1.3f, 1, 0.0f}, .kinematic = true});
    ColliderId ball = *w.createCollider({.shape = SphereShape{0.2f}}, s);
    w.setPose(s, {10 + 1.3f, 1, 1.3f}, {});
    Tally t;
    step(t, 3);
    EXPECT_EQ(t.of(diamond, ball).enter, 0);
    w.setPose(s, {10 + 1.3f, 1, 0}, {});
    step(t, 1);
    EXPECT_EQ(t.of(diamond, ball).enter, 1);
}

TEST_F(Triggers, LeaveWhenEitherSideIsDisabledOrRemoved) {
    auto a = boxBody(w, {0, 1, 0}, {0.2f, 0.2f, 0.2f}, 1, true);
    auto b = boxBody(w, {0.5f, 1, 0}, {0.2f, 0.2f, 0.2f}, 1, true);
    auto c = boxBody(w, {-0.5f, 1, 0}, {0.2f, 0.2f, 0.2f}, 1, true);
    Tally t;
    step(t, 2);
    for (ColliderId id : {a.collider, b.collider, c.collider}) EXPECT_EQ(t.of(zone, id).enter, 1);

    w.setEnabled(a.collider, false); // the other side disabled
    w.destroyBody(b.body);           // the other side removed
    step(t, 2);
    EXPECT_EQ(t.of(zone, a.collider).leave, 1);
    EXPECT_EQ(t.of(zone, b.collider).leave, 1);
    EXPECT_EQ(t.of(zone, c.collider).leave, 0);

    w.setEnabled(a.collider, true);
    step(t, 1);
    EXPECT_EQ(t.of(zone, a.collider).enter, 2);

    w.setEnabled(zone, false); // the trigger itself disabled
    step(t, 2);
    EXPECT_EQ(t.of(zone, a.collider).leave, 2);
    EXPECT_EQ(t.of(zone, c.collider).leave, 1);
}

TEST_F(Triggers, CountedPerColliderNotPerChildShape) {
    // A body with three colliders, two of them in the zone.
    auto body = *w.createBody({.position = {0, 1, 0}, .kinematic = true});
    ColliderId in1 = *w.createCollider({.shape = BoxShape{{0.2f, 0.2f, 0.2f}}, .center = {-0.5f, 0, 0}}, body);
    ColliderId in2 = *w.createCollider({.shape = BoxShape{{0.2f, 0.2f, 0.2f}}, .center = {0.5f, 0, 0}}, body);
    ColliderId out = *w.createCollider({.shape = BoxShape{{0.2f, 0.2f, 0.2f}}, .center = {3, 0, 0}}, body);
    // A mesh of many triangles under a moving trigger counts once.
    MeshShape grid;
    for (int z = 0; z <= 4; ++z)
        for (int x = 0; x <= 4; ++x) grid.vertices.push_back({20 + x * 0.5f, 0, z * 0.5f});
    for (uint32_t z = 0; z < 4; ++z)
        for (uint32_t x = 0; x < 4; ++x) {
            uint32_t i = z * 5 + x;
            grid.indices.insert(grid.indices.end(), {i, i + 5, i + 1, i + 1, i + 5, i + 6});
        }
    ColliderId mesh = *w.createCollider({.shape = grid});
    auto probe = *w.createBody({.position = {21, 0, 1}, .kinematic = true});
    ColliderId probeTrigger = *w.createCollider({.shape = BoxShape{{0.8f, 0.2f, 0.8f}}, .trigger = true}, probe);

    Tally t;
    step(t, 3);
    EXPECT_EQ(t.of(zone, in1).enter, 1);
    EXPECT_EQ(t.of(zone, in2).enter, 1);
    EXPECT_EQ(t.of(zone, out).enter, 0);
    EXPECT_EQ(t.of(probeTrigger, mesh).enter, 1);
    EXPECT_EQ(t.of(probeTrigger, mesh).stay, 2);
    // Disabling one collider of the body leaves only its own pair.
    w.setEnabled(in1, false);
    step(t, 1);
    EXPECT_EQ(t.of(zone, in1).leave, 1);
    EXPECT_EQ(t.of(zone, in2).leave, 0);
    EXPECT_EQ(t.of(zone, in2).stay, 3);
}

TEST_F(Triggers, StaticSolidAndTriggerNeverReportTwoTriggersDo) {
    staticBox(w, {10, 1, 0}, {0.5f, 0.5f, 0.5f});
    ColliderId a = staticBox(w, {10.5f, 1, 0}, {0.5f, 0.5f, 0.5f}, {}, 0, true);
    Tally t;
    step(t, 3);
    EXPECT_TRUE(t.pairs.empty());
    ColliderId b = staticBox(w, {10.5f, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, {}, 0, true);
    step(t, 1);
    EXPECT_EQ(t.pairs.size(), 1u);
    EXPECT_EQ(t.of(std::min(a, b), std::max(a, b)).enter, 1);
}

TEST_F(Triggers, DynamicBodiesAndTriggerOnTriggerReport) {
    auto falling = boxBody(w, {0, 4, 0}, {0.2f, 0.2f, 0.2f});
    auto carrier = *w.createBody({.position = {0.5f, 1, 0}, .kinematic = true});
    ColliderId sensor = *w.createCollider({.shape = SphereShape{0.3f}, .trigger = true}, carrier);
    Tally t;
    step(t, 60);
    EXPECT_EQ(t.of(zone, falling.collider).enter, 1);
    // Two triggers: the smaller handle is reported as the trigger.
    EXPECT_EQ(t.of(std::min(zone, sensor), std::max(zone, sensor)).enter, 1);
}

// A foot: a kinematic body whose only collider is a trigger. It is carried along a floor
// and across a box, and reports, moves and measures its velocity like any other body;
// a ray finds its trigger where it is, never where it was.
TEST_F(Triggers, TriggerOnlyKinematicBodyMovesReportsAndHasAVelocity) {
    ColliderId floor = staticBox(w, {0, -0.5f, -10}, {5, 0.5f, 2});
    auto loose = boxBody(w, {2, 0.5f, -10}, {0.5f, 0.5f, 0.5f});
    auto foot = *w.createBody({.position = {-4, 0, -10}, .kinematic = true});
    ColliderId sole = *w.createCollider({.shape = SphereShape{0.1f}, .trigger = true}, foot);
    Tally t;
    step(t, 30); // the box comes to rest
    for (int i = 1; i <= 80; ++i) {
        w.moveKinematic(foot, {-4 + 0.1f * float(i), 0, -10}, {});
        step(t);
        if (i == 30) {
            EXPECT_NEAR(w.velocity(foot).x, 0.1f / 0.02f, 1e-3f);
            EXPECT_NEAR(w.position(foot).x, -1, 1e-5f);
            EXPECT_NEAR(w.worldPosition(sole).x, -1, 1e-5f);
            auto hit = w.raycast({-1, 3, -10}, {0, -1, 0}, 5, {.triggers = QueryTriggers::Collide});
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider, sole);
            EXPECT_NE(w.raycast({-1.5f, 3, -10}, {0, -1, 0}, 5, {.triggers = QueryTriggers::Collide})->collider, sole);
        }
    }
    EXPECT_EQ(t.of(sole, floor).enter, 1);
    EXPECT_GE(t.of(sole, floor).stay, 70);
    EXPECT_EQ(t.of(sole, loose.collider).enter, 1);
    EXPECT_EQ(t.of(sole, loose.collider).leave, 1);
    step(t);
    EXPECT_EQ(w.velocity(foot), Vec3{}); // stood still for a step
}

// A body asleep on a floor: its trigger keeps reporting the floor it lies in, every step.
TEST_F(Triggers, TriggerOnARestingBodyKeepsReporting) {
    ColliderId floor = staticBox(w, {0, -0.5f, -10}, {5, 0.5f, 2});
    auto box = boxBody(w, {0, 0.5f, -10}, {0.5f, 0.5f, 0.5f});
    ColliderId feeler = *w.createCollider({.shape = SphereShape{0.6f}, .trigger = true}, box.body);
    Tally t;
    step(t, 150);
    ASSERT_TRUE(w.isSleeping(box.body));
    const int before = t.of(feeler, floor).stay;
    step(t, 20);
    EXPECT_EQ(t.of(feeler, floor).stay, before + 20);
    EXPECT_EQ(t.of(feeler, floor).enter, 1);
    EXPECT_EQ(t.of(feeler, floor).leave, 0);
    // Put elsewhere, it leaves at once.
    w.setPose(box.body, {0, 5, 5}, {});
    step(t);
    EXPECT_EQ(t.of(feeler, floor).leave, 1);
}

TEST_F(Triggers, MoverIsSeenByTriggers) {
    CharacterMover mover(w, {.radius = 0.3f, .height = 1.6f}, {-3, 0.9f, 0});
    Tally t;
    for (int i = 0; i < 60; ++i) {
        mover.move({0.1f, 0, 0});
        w.step(0.02f);
        t.add(w);
    }
    EXPECT_EQ(t.of(zone, mover.collider()).enter, 1);
    EXPECT_EQ(t.of(zone, mover.collider()).leave, 1);
}

TEST_F(Triggers, LayerMatrixAndIgnoredPairsSilenceEvents) {
    auto onLayer5 = boxBody(w, {0, 1, 0}, {0.2f, 0.2f, 0.2f}, 1, true, false, 5);
    auto ignoredOne = boxBody(w, {0.5f, 1, 0}, {0.2f, 0.2f, 0.2f}, 1, true);
    w.setLayersCollide(0, 5, false);
    w.ignoreCollision(zone, ignoredOne.collider);
    Tally t;
    step(t, 3);
    EXPECT_TRUE(t.pairs.empty());
    w.setLayersCollide(0, 5, true);
    w.ignoreCollision(zone, ignoredOne.collider, false);
    step(t, 1);
    EXPECT_EQ(t.of(zone, onLayer5.collider).enter, 1);
    EXPECT_EQ(t.of(zone, ignoredOne.collider).enter, 1);
}

// Pairs ignored while they touch: a trigger and the body inside it part with one leave and
// meet again when the ignore is lifted; a body resting on a floor falls through it, and a
// body beside it stays awake and held up by the floor all along.
TEST_F(Triggers, PairsIgnoredWhileTouchingPartAndMeetAgain) {
    auto inside = boxBody(w, {0, 1, 0}, {0.2f, 0.2f, 0.2f}, 1, true);
    ColliderId floor = test::ground(w);
    auto resting = boxBody(w, {4, 0.3f, 0}, {0.25f, 0.25f, 0.25f});
    auto neighbour = boxBody(w, {6, 0.3f, 0}, {0.25f, 0.25f, 0.25f});
    Tally t;
    step(t, 40);
    ASSERT_EQ(t.of(zone, inside.collider).enter, 1);
    ASSERT_NEAR(w.position(resting.body).y, 0.25f, 0.02f);

    w.ignoreCollision(zone, inside.collider);
    w.ignoreCollision(floor, resting.collider);
    step(t, 30);
    EXPECT_EQ(t.of(zone, inside.collider).leave, 1);
    EXPECT_LT(w.position(resting.body).y, -1.0f) << "nothing holds it up any more";
    EXPECT_NEAR(w.position(neighbour.body).y, 0.25f, 0.02f);

    w.ignoreCollision(zone, inside.collider, false);
    step(t, 1);
    EXPECT_EQ(t.of(zone, inside.collider).enter, 2);
}

// Boxes on a floor with nobody listening cost no events; once a side listens its pairs
// are gathered from the next step, and a pair nobody hears any more ends with a leave.
TEST_F(Triggers, OnlyPairsSomeoneListensToAreGathered) {
    auto a = boxBody(w, {0, 1, 0}, {0.25f, 0.25f, 0.25f}, 1, true);
    ColliderId floor = test::ground(w);
    auto b = boxBody(w, {3, 0.25f, 0}, {0.25f, 0.25f, 0.25f});
    for (ColliderId c : {zone, a.collider, floor, b.collider}) w.setListening(c, kListenNone);
    Tally t;
    step(t, 3);
    EXPECT_TRUE(w.triggerEvents().empty());
    EXPECT_TRUE(w.contactEvents().empty());
    EXPECT_TRUE(w.triggerPartners(zone).empty());

    w.setListening(zone, kListenTriggers);  // triggers only: the box's floor contact stays unheard
    w.setListening(b.collider, kListenContacts);
    step(t);
    EXPECT_EQ(t.of(zone, a.collider).enter, 1);
    ASSERT_EQ(w.contactEvents().size(), 1u);
    EXPECT_EQ(w.contactEvents()[0].phase, ContactPhase::Enter);
    EXPECT_EQ(w.contactPartners(b.collider), std::vector<ColliderId>{floor});
    step(t, 2);
    EXPECT_EQ(t.of(zone, a.collider).stay, 2);

    w.setListening(zone, kListenNone);
    step(t);
    EXPECT_EQ(t.of(zone, a.collider).leave, 1);
    step(t);
    EXPECT_TRUE(w.triggerEvents().empty());
}

TEST_F(Triggers, EventsComeInAFixedOrder) {
    for (int i = 0; i < 5; ++i) boxBody(w, {-0.8f + 0.4f * i, 1, 0}, {0.1f, 0.1f, 0.1f}, 1, true);
    w.step(0.02f);
    w.step(0.02f);
    const auto& ev = w.triggerEvents();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_TRUE(std::is_sorted(ev.begin(), ev.end(), [](const TriggerEvent& a, const TriggerEvent& b) {
        return std::pair(a.trigger, a.other) < std::pair(b.trigger, b.other);
    }));
}

} // namespace
} // namespace vorgo::phys
