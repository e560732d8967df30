/*
 * Tests how thrown objects change their tag, break and disappear, and how targets and pressure
 * spots answer them. Scenes are built as JSON from the helpers below and loaded by GrabScene; a
 * test then sets a velocity, moves an object or calls a component, lets frames or seconds pass,
 * and reads tags, positions and animator states. Speed is the common thread: the same box counts
 * as fast or slow depending on its velocity, and the reactions differ accordingly. Times are
 * checked just before and just after the expected moment. Each scene's error list must be empty
 * before its objects are used.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/items/ActivatingByGrabedObj.h"
#include "game/items/ActivationByBullet.h"
#include "game/items/Bullet.h"
#include "game/items/ThrowBullet.h"
#include "grab_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// A box 0.4 m across with a rigid body and `projectile` ({"type": "ThrowBullet", ...}).
Json projectile(const std::string& name, Vec3 at, Json kind, bool gravity = false, float scale = 1) {
    // Gravity is off by default, so a launched box flies level and meets volumes placed at its own
    // height. The collider grows with the scale: at scale 2 the box is 0.8 m across.
    return object(name, {{"tag", "Throwing"},
                         {"position", {at.x, at.y, at.z}},
                         {"scale", {scale, scale, scale}},
                         {"components",
                          {{{"type", "BoxCollider"}, {"size", {0.4, 0.4, 0.4}}},
                           {{"type", "Rigidbody"}, {"useGravity", gravity}},
                           kind}}});
}

Json volume(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, Json more = Json::array()) {
    Json v = box(name, tag, at, size, more);
    // Relies on box() putting its collider first in the component list; with another order the
    // flag would land on the wrong component and the volume would not act as a trigger.
    v["components"][0]["isTrigger"] = true;
    return v;
}

// The key has to equal the path that the Debris and BoxDebris settings name, since that is how a
// breaking object finds its template.
const std::map<std::string, Json> kDebris = {{"templates/debris.json", object("Debris")}};

void launch(GameObject* o, Vec3 velocity) { o->getComponent<Rigidbody>()->velocity = velocity; }
bool gone(GrabScene& s, const char* name) { return s.find(name) == nullptr; }
std::string stateOf(GrabScene& s, const char* name = "Mechanism") {
    return s.find(name)->getComponent<Animator>()->stateName();
}

TEST(ThrownObjects, TakeTheirTagFromTheirSpeed) {
    struct Case {
        const char* kind;
        float speed;
        const char* fastTag;
        const char* slowTag;
    };
    // Each pair of speeds encloses a switching point: between 4.8 and 5.2 for ThrowBullet, between
    // 7.8 and 8.2 for Bullet. The slow tags differ too: a slow Bullet loses the "Throwing" tag
    // that projectile() gave it.
    for (Case c : {Case{"ThrowBullet", 4.8f, "Throwing", "Throwing"}, Case{"ThrowBullet", 5.2f, "ThrowBullet", "Throwing"},
                   Case{"Bullet", 7.8f, "Untagged", "Untagged"}, Case{"Bullet", 8.2f, "Bullet", "Untagged"}}) {
        SCOPED_TRACE(::testing::Message() << c.kind << " at " << c.speed);
        GrabScene s(Json::array({projectile("Box", {0, 5, 0}, {{"type", c.kind}})}));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        GameObject* o = s.find("Box");
        launch(o, {0, 0, c.speed});
        s.frames(3);
        EXPECT_EQ(o->tag(), c.fastTag);
        // The tag has to follow the current speed in both directions; a box that was fast once
        // must not stay tagged as fast.
        launch(o, {0, 0, 1}); // slowed down
        s.frames(3);
        EXPECT_EQ(o->tag(), c.slowTag);
    }
}

TEST(ThrownObjects, BreakInABreakThrowingVolumeOnlyWhileFast) {
    struct Case {
        float speed;
        bool breaks;
    };
    // The speeds lie on either side of the point near 5 where a ThrowBullet changes its tag.
    for (Case c : {Case{8, true}, Case{3, false}}) {
        SCOPED_TRACE(c.speed);
        GrabScene s({projectile("Box", {0, 5, 0}, {{"type", "ThrowBullet"}, {"Debris", "templates/debris.json"}}, false, 2),
                     volume("Breaker", "BreakThrowing", {0, 5, 3}, {2, 2, 1})},
                    kDebris);
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        launch(s.find("Box"), {0, 0, c.speed});
        // At speed 3 the slow box covers about 6 m, well past the far face of the volume at z =
        // 3.5, so its survival is not due to stopping short.
        s.seconds(2); // long enough to pass through
        EXPECT_EQ(gone(s, "Box"), c.breaks);
        GameObject* debris = s.h.world().find("Debris");
        ASSERT_EQ(debris != nullptr, c.breaks);
        if (!debris) continue;
        // The volume's near face is at z = 3 - 0.5 = 2.5 and the scaled box reaches 0.4 ahead of
        // its centre, which gives 2.1. The tolerance allows for the distance covered in a step.
        EXPECT_NEAR(debris->transform().position().z, 2.1f, 0.3f); // where it met the volume
        // The debris takes over the scale of the box it replaces.
        EXPECT_EQ(debris->transform().localScale(), (Vec3{2, 2, 2}));
    }
}

TEST(ThrownObjects, VanishAfterTheirTimeUnlessTheyLieInAStopTimerZone) {
    // The height 0.2 is half the box, so it rests on the floor. The zone volume spans x from 4 to
    // 6: a box at x = 5 lies inside, one at x = 0 well outside.
    Vec3 floor{0, 0.2f, 0}, zone{5, 0.2f, 0};
    auto sceneFor = [&](float timerOff) {
        return Json{floorBox(), projectile("Box", floor, {{"type", "ThrowBullet"}, {"TimerOff", timerOff}}, true),
                    volume("StopTimer", "Untagged", {5, 0.5f, 0}, {2, 1, 2})};
    };
    {
        SCOPED_TRACE("let go on the floor");
        GrabScene s(sceneFor(3));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.frames(1);
        s.find("Box")->getComponent<ThrowBullet>()->StartTime();
        // 2.9 s and then 3.1 s enclose the TimerOff of 3.
        s.seconds(2.9);
        EXPECT_FALSE(gone(s, "Box"));
        s.seconds(0.2);
        EXPECT_TRUE(gone(s, "Box"));
    }
    for (float timerOff : {3.0f, 0.0f}) {
        SCOPED_TRACE(::testing::Message() << "into the zone and out, TimerOff " << timerOff);
        GrabScene s(sceneFor(timerOff));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        GameObject* o = s.find("Box");
        auto* thrown = o->getComponent<ThrowBullet>();
        s.frames(1);
        // With TimerOff 0 no countdown is started, and the rest of the test shows that passing
        // through the zone does not start one either.
        if (timerOff > 0) thrown->StartTime(); // as a throw does
        s.seconds(1);
        o->transform().setPosition(zone);
        // Longer than the whole countdown, so a timer still running in the zone would have removed
        // the box.
        s.seconds(5);
        ASSERT_FALSE(gone(s, "Box"));
        EXPECT_FALSE(thrown->isCounting);
        // The timer is back at its full value, not at the 2 s that were left when the box entered.
        EXPECT_FLOAT_EQ(thrown->timer, timerOff);
        o->transform().setPosition(floor);
        // One second before the zone plus 2.8 s after it is 3.8 s, more than TimerOff. The box
        // survives because leaving the zone starts the count from 3 again; it goes 0.4 s later, at
        // 3.2 s. With TimerOff 0 it is still there after 12.8 s.
        s.seconds(2.8);
        ASSERT_FALSE(gone(s, "Box"));
        s.seconds(timerOff > 0 ? 0.4 : 10);
        EXPECT_EQ(gone(s, "Box"), timerOff > 0);
    }
}

TEST(Bullet, GoesFourSecondsAfterItStartsAndBreaksIntoItsDebris) {
    // The boxes are 3 m apart, so the debris found at x = 3 can only come from the one that
    // crashed.
    GrabScene s({projectile("Shot", {0, 5, 0}, {{"type", "Bullet"}}), projectile("Hit", {3, 5, 0}, {{"type", "Bullet"}, {"BoxDebris", "templates/debris.json"}})},
                kDebris);
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.seconds(1);
    s.find("Hit")->getComponent<Bullet>()->Crash();
    s.frames(1);
    EXPECT_TRUE(gone(s, "Hit"));
    ASSERT_NE(s.h.world().find("Debris"), nullptr);
    EXPECT_NEAR(s.h.world().find("Debris")->transform().position().x, 3, 1e-3f);
    // Together with the second and the frame above this makes about 3.8 s, then 4.1 s after the
    // next step: either side of the four seconds.
    s.seconds(2.8);
    EXPECT_FALSE(gone(s, "Shot"));
    s.seconds(0.3);
    EXPECT_TRUE(gone(s, "Shot"));
}

// The target's sequence: Wall0 (intact) ... Wall4; every wall but the first starts off.
Json target(Json settings) {
    // Defaults shared by the tests; a setting of the same name passed by the caller replaces them
    // in the loop below.
    Json comp = {{"type", "ActivationByBullet"}, {"ActivationObject", "Mechanism"}, {"AnimationDelayTime", 0.5}};
    for (auto& [k, v] : settings.items()) comp[k] = v;
    Json walls = Json::array();
    for (int i = 0; i < 5; ++i)
        walls.push_back(object("Wall" + std::to_string(i), {{"active", i == 0}}));
    Json t = volume("Target", "Untagged", {0, 5, 0}, {2, 2, 1}, Json::array({comp}));
    t["children"] = walls;
    return t;
}

// The two boxes stand in for a fast and a slow object by tag alone. They sit at y = 20, far above
// the target at y = 5, so only hit() reports a contact.
struct TargetScene : GrabScene {
    explicit TargetScene(Json settings)
        : GrabScene({mechanism(), target(std::move(settings)), box("Fast", "ThrowBullet", {0, 20, 0}, {1, 1, 1}),
                     box("Slow", "Throwing", {3, 20, 0}, {1, 1, 1})}) {}
    ActivationByBullet* logic() { return find("Target")->getComponent<ActivationByBullet>(); }
    // Hands the collider straight to the trigger handler, so one call is exactly one hit, whatever
    // the physics does.
    void hit(const char* by = "Fast") { logic()->onTriggerEnter(*find(by)->getComponent<Collider>()); }
    int wallShown() {
        // -1 means no wall is shown and 99 more than one; both fail a comparison with an expected
        // index, so each check also proves that a single wall is visible.
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (find("Target/Wall" + std::to_string(i))->activeSelf()) shown = shown == -1 ? i : 99;
        return shown;
    }
};

TEST(ActivationByBullet, StepsThroughItsSequenceAndFiresDoAtTheChosenPosition) {
    TargetScene s({{"byAnimator", false}, {"swapObjects", true}, {"SwapIndexAnimationOn", 2},
                   {"SwapedObjects", {"Target/Wall0", "Target/Wall1", "Target/Wall2", "Target/Wall3", "Target/Wall4"}}});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(2);
    s.hit("Slow"); // a touch, not a hit
    EXPECT_EQ(s.wallShown(), 0);

    struct Step {
        int wall, index;
        bool swapping;
        const char* state; // of the mechanism, 0.6 s after the hit
    };
    // The hit that finds SwapIndex at 2, the SwapIndexAnimationOn value, is the third: it shows
    // Wall3, ends the swapping and fires "Do". The fourth changes nothing, so Wall4 stays hidden.
    const Step steps[] = {{1, 1, true, "Idle"}, {2, 2, true, "Idle"}, {3, 3, false, "Done"}, {3, 3, false, "Done"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(::testing::Message() << "hit " << i + 1);
        s.hit();
        EXPECT_EQ(s.wallShown(), steps[i].wall);
        EXPECT_EQ(s.logic()->SwapIndex, steps[i].index);
        EXPECT_EQ(s.logic()->swapObjects, steps[i].swapping);
        s.seconds(0.4);
        // Only the third hit can show the delay of 0.5 s: 0.4 s after it the state is still
        // "Idle", at 0.6 s "Done". At the fourth hit the mechanism is already done.
        if (i == 2) {
            EXPECT_EQ(stateOf(s), "Idle"); // "Do" waits for the delay
        }
        s.seconds(0.2);
        EXPECT_EQ(stateOf(s), steps[i].state);
    }
}

TEST(ActivationByBullet, ByAnimatorEveryFastHitFiresDoAfterTheDelay) {
    TargetScene s(Json::object());
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(2);
    s.hit("Slow");
    // Twice the delay, so a slow touch that fired late would be noticed.
    s.seconds(1);
    EXPECT_EQ(stateOf(s), "Idle");
    s.hit();
    EXPECT_EQ(s.wallShown(), 0); // no sequence unless asked
    s.seconds(0.4);
    EXPECT_EQ(stateOf(s), "Idle");
    s.seconds(0.2);
    EXPECT_EQ(stateOf(s), "Done");
}

TEST(ActivatingByGrabedObj, ASlowObjectSetsThePressureSpotOffAFastOneDoesNot) {
    struct Case {
        float speed;
        const char* state;
    };
    // Speed 2 keeps the ThrowBullet below its tag change, 9 takes it above.
    for (Case c : {Case{2, "Done"}, Case{9, "Idle"}}) {
        SCOPED_TRACE(c.speed);
        Json spot = volume("Spot", "Untagged", {2.5f, 5, 0}, {1, 1, 1},
                           Json::array({{{"type", "ActivatingByGrabedObj"}, {"ActivationObject", "Mechanism"}}}));
        GrabScene s({mechanism(), spot, projectile("Box", {0, 5, 0}, {{"type", "ThrowBullet"}})});
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        launch(s.find("Box"), {c.speed, 0, 0});
        s.seconds(2);
        // Two seconds carry the slow box about 4 m, past the spot's far edge at x = 3. Without
        // this check, "Idle" might only mean that the box never arrived.
        EXPECT_GT(s.find("Box")->transform().position().x, 3.0f); // it went over the spot
        EXPECT_EQ(stateOf(s), c.state);
    }
}

} // namespace
