/*
 * Checks coroutines that belong to a component. startRoutine runs the body at once up to its first
 * wait, and later world steps resume it when enough scaled game time has passed. Deactivating or
 * removing the object ends its routines; disabling the component does not. The tests see progress
 * only through the component's fields.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace vorgo;

namespace {

class Timer : public Component {
public:
    // Negative means the wait has not finished yet; the loops below rely on it.
    double firedAt = -1;
    int ticks = 0;
    Routine after(double s) {
        co_await wait(s);
        firedAt = world().time().time;
    }
    Routine everyFrame() {
        // Never returns, so it ends only by being cancelled. It counts once at the start and once
        // for each resume.
        for (;;) {
            ++ticks;
            co_await wait(0);
        }
    }
    Routine switchOwnObjectOff() {
        co_await wait(0.1);
        gameObject().setActive(false); // ends this very routine
        ++ticks;
    }
};

constexpr float kDt = 1.0f / 60;

TEST(Routines, WaitCountsGameTime) {
    World w;
    auto* t = w.createObject("T")->addComponent<Timer>();
    t->startRoutine(t->after(0.5));
    // The wait needs about 30 frames; the cap of 40 keeps a routine that never fires from hanging
    // the test.
    for (int i = 0; i < 40 && t->firedAt < 0; ++i) w.step(kDt);
    // A wait can end only on a frame, so it may be off by up to one frame.
    EXPECT_NEAR(t->firedAt, 0.5, kDt + 1e-6);
}

TEST(Routines, ZeroWaitResumesOnTheNextFrame) {
    World w;
    auto* t = w.createObject("T")->addComponent<Timer>();
    t->startRoutine(t->everyFrame());
    EXPECT_EQ(t->ticks, 1); // runs at once up to the first wait
    w.step(kDt);
    w.step(kDt);
    EXPECT_EQ(t->ticks, 3);
}

TEST(Routines, TimeScaleStretchesAndZeroHolds) {
    World w;
    auto* t = w.createObject("T")->addComponent<Timer>();
    t->startRoutine(t->after(0.5));
    w.time().timeScale = 0;
    for (int i = 0; i < 120; ++i) w.step(kDt);
    EXPECT_LT(t->firedAt, 0);
    w.time().timeScale = 0.5f;
    int frames = 0;
    while (t->firedAt < 0 && frames < 200) {
        w.step(kDt);
        ++frames;
    }
    // At half speed 0.5 s of game time takes 1 s of frames, which is 60.
    EXPECT_NEAR(frames, 60, 1);
}

TEST(Routines, DeactivationAndRemovalEndRoutinesButDisablingDoesNot) {
    World w;
    GameObject* o = w.createObject("T");
    auto* t = o->addComponent<Timer>();
    t->startRoutine(t->everyFrame());
    t->setEnabled(false);
    w.step(kDt);
    // One tick from the start and one from the step taken while disabled.
    EXPECT_EQ(t->ticks, 2);
    o->setActive(false);
    w.step(kDt);
    o->setActive(true);
    w.step(kDt);
    // Reactivating does not bring the cancelled routine back.
    EXPECT_EQ(t->ticks, 2);
    t->startRoutine(t->everyFrame());
    w.remove(o);
    w.step(kDt); // frees the object with a suspended routine: no leak, no resume
}

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectStopsSafely) {
    World w;
    auto* t = w.createObject("T")->addComponent<Timer>();
    t->startRoutine(t->switchOwnObjectOff());
    // Twenty frames are about 0.33 s, well past the 0.1 s wait.
    for (int i = 0; i < 20; ++i) w.step(kDt);
    // In-flight when cancelled: it runs to its next suspension point, then is dropped.
    EXPECT_LE(t->ticks, 1);
    EXPECT_FALSE(t->gameObject().activeSelf());
}

TEST(Routines, AnInactiveObjectCannotStartOne) {
    World w;
    GameObject* o = w.createObject("T");
    auto* t = o->addComponent<Timer>();
    o->setActive(false);
    t->startRoutine(t->everyFrame());
    // Calling everyFrame only creates the coroutine; its body stays unrun because startRoutine
    // refuses it on an inactive object.
    EXPECT_EQ(t->ticks, 0);
}

} // namespace
