// Camera switching and the small components of the set pieces: one camera draws, a mesh
// hidden at start, Vorgo's head blend, and the duck that quacks once.
#include <gtest/gtest.h>

#include "engine/anim/look_at_constraint.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/PlayerCamOffer.h"
#include "game/world/VorgoHeadLimiter.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json at(Vec3 p) { return {p.x, p.y, p.z}; }

Json cameraObject(const char* name, bool active) {
    return object(name, {{"active", active}, {"components", {with("Camera")}}});
}

// PlayerCam starts active, Intro and Outro inactive, and Guard carries both camera components,
// each pointed at PlayerCam. One frame runs in the constructor, so a test's first change meets a
// scene that has already taken a step.
struct Cameras {
    Cameras()
        : s(scene({cameraObject("PlayerCam", true), cameraObject("Intro", false), cameraObject("Outro", false),
                   object("Guard", {{"components", {with("CameraSingleRender", {{"PlayerCam", "PlayerCam"}}),
                                                    with("PlayerCamOffer", {{"PlayerCam", "PlayerCam"}})}}})})) {
        EXPECT_TRUE(s.errors.empty());
        s.frames(1);
    }
    // Reads the enabled flag of the Camera component, while show() below turns whole objects on
    // and off. The two must not be mixed up: PlayerCam's object is not touched by these tests,
    // only its component changes.
    bool playerCamOn() { return s.find("PlayerCam")->getComponent<Camera>()->enabled(); }
    void show(const char* name, bool on) { s.find(name)->setActive(on); }
    PlayerScene s;
};

TEST(CameraSingleRender, AnotherCameraComingSwitchesThePlayersOffAndItsGoingSwitchesItBack) {
    Cameras c;
    c.show("Intro", true);
    EXPECT_TRUE(c.playerCamOn()) << "nothing happens before the next frame step";
    c.s.frames(1);
    EXPECT_FALSE(c.playerCamOn());
    // Nothing changes from outside during these frames, so the camera has to stay off and not just
    // be off in the one frame after the switch.
    c.s.frames(5);
    EXPECT_FALSE(c.playerCamOn()) << "its own switching does not count as a camera going";
    c.show("Intro", false);
    c.s.frames(1);
    EXPECT_TRUE(c.playerCamOn());

    c.show("Intro", true);
    c.s.frames(1);
    c.show("Intro", false);
    // Both changes fall between two frame steps, so the number of other active cameras is one
    // before and one after. The player's camera must stay off although Intro has gone.
    c.show("Outro", true);
    c.s.frames(1);
    EXPECT_FALSE(c.playerCamOn()) << "one going and one coming in the same frame: off";
}

TEST(PlayerCamOffer, SwitchesThePlayersCameraOffAndOn) {
    Cameras c;
    auto* offer = c.s.find("Guard")->getComponent<PlayerCamOffer>();
    // No frame runs between the calls and the checks, so the offer has to act at once, and Guard's
    // other component gets no step in between.
    offer->CameraOff();
    EXPECT_FALSE(c.playerCamOn());
    offer->CameraOn();
    EXPECT_TRUE(c.playerCamOn());
}

TEST(MeshRendOff, HidesTheMeshAndKeepsTheObjectWorking) {
    PlayerScene s(scene({object("Marker", {{"components", {with("MeshRenderer"), with("MeshRendOff")}}})}));
    s.frames(1);
    EXPECT_FALSE(s.find("Marker")->getComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(s.find("Marker")->activeSelf());
}

struct Head {
    // The trigger box is 4 wide around x = 5, and the player starts 20 away along z, well outside
    // it, with the weight at 0. The head stands at the origin, so a player in the middle of the
    // box is straight along +x from it.
    Head()
        : s(scene({object("Vorgo", {{"children", {object("Head", {{"components", {with("LookAtConstraint", {{"target", "Player"}, {"weight", 0}})}}})}}}),
                   object("Volume", {{"position", at({5, 0, 0})},
                                     {"components", {with("BoxCollider", {{"isTrigger", true}, {"size", {4, 4, 4}}}),
                                                     with("VorgoHeadLimiter", {{"RigWeight", "Vorgo/Head"}})}}}),
                   object("Player", {{"tag", "Player"}, {"position", at({5, 0, 20})},
                                     {"components", {with("SphereCollider", {{"radius", 0.4}}),
                                                     with("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})}}})})) {
        EXPECT_TRUE(s.errors.empty());
        s.frames(1);
    }
    float weight() { return s.find("Vorgo/Head")->getComponent<LookAtConstraint>()->weight; }
    // Moves him in one jump, so frames must run afterwards before the weight can answer.
    void playerTo(Vec3 p) { s.find("Player")->transform().setPosition(p); }
    PlayerScene s;
};

TEST(VorgoHeadLimiter, BlendsInWhileThePlayerIsInsideAndRunsBackFromWhereItWas) {
    Head h;
    h.playerTo({5, 0, 0});
    // Longer than the blend on purpose: at 3 per second, half a second would give 1.5 if the
    // weight were not held at 1.
    h.s.seconds(0.5);
    EXPECT_FLOAT_EQ(h.weight(), 1) << "a full blend takes a third of a second and stops at 1";
    EXPECT_GT(h.s.find("Vorgo/Head")->transform().forward().x, 0.99f) << "facing the player off to its side";

    h.playerTo({0, 0, 40});
    h.s.seconds(1);
    EXPECT_FLOAT_EQ(h.weight(), 0);
    h.playerTo({5, 0, 0});
    h.s.frames(10); // part way in: about 0.45 of the blend
    const float halfway = h.weight();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.7f);
    h.playerTo({0, 0, 40});
    // Three frames take off about 3 x 0.05 = 0.15, so 0.45 falls to about 0.3, still above 0. A
    // run back that began at 1 would be near 0.85 here and fail the check.
    h.s.frames(3);
    EXPECT_LT(h.weight(), halfway) << "it turns back from where it was, not from 1";
    EXPECT_GT(h.weight(), 0);
    h.s.seconds(1);
    EXPECT_FLOAT_EQ(h.weight(), 0);
    EXPECT_GT(h.s.find("Vorgo/Head")->transform().forward().z, 0.99f) << "back to the rest pose";
}

TEST(QuackQuack, ADuckWithBothDelaysTwoQuacksTwoSecondsAfterItComesOnAndNeverAgain) {
    // Equal delays leave nothing to chance, so the moment of the quack can be checked.
    Json duck = object("Duck", {{"active", false},
                                {"components", {with("AudioSource", {{"enabled", false}, {"clip", "wood_a"}, {"playOnAwake", true}}),
                                                with("QuackQuack", {{"minDelay", 2}, {"maxDelay", 2}})}}});
    PlayerScene s(scene({duck}));
    ASSERT_TRUE(s.errors.empty());
    // A second passes with the duck inactive. If the delay ran from the loading of the scene, the
    // quack would come near frame 60 and not 120.
    s.seconds(1);
    GameObject* d = s.find("Duck");
    d->setActive(true);
    AudioSource* src = d->getComponent<AudioSource>();
    int quacks = 0, quackFrame = -1;
    bool was = false;
    // Twelve seconds leave room for several more two-second delays, so a quack that repeated would
    // be counted.
    for (int f = 1; f <= 60 * 12; ++f) {
        s.frames(1);
        const bool now = src->isPlaying();
        // Counts only the change from silent to playing, so a clip that lasts many frames is one
        // quack and quackFrame is the frame it began.
        if (now && !was) ++quacks, quackFrame = f;
        was = now;
    }
    EXPECT_EQ(quacks, 1);
    EXPECT_NEAR(quackFrame, 120, 1) << "two seconds of frames at 60 per second";
}

} // namespace
