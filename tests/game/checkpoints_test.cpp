/*
 * Builds small scenes as Json, moves the player or thrown stones through them frame by frame, and
 * checks where each ends up and which way it faces. The checkpoint tests share one scene: touching
 * a checkpoint volume stores it in the controller, and the pit reads it back half a second after
 * the player falls in. The cutscene test drives its component through two flags instead, and the
 * portal test leaves everything to physics. Each test first requires that the scene loaded without
 * errors, since the lookups that follow are used without null checks.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "game/player/CheckpointTeleporter.h"
#include "game/player/ForCamRotate.h"
#include "game/player/PlayerTeleporter.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// A trigger box of 2 m a side with one game component beside it. It reaches 1 m from `pos` each
// way, so A at x = 5 covers 4 to 6 and touches neither B nor the pit. `heading` is the turn about
// y in degrees.
Json volume(const std::string& name, const std::string& type, Vec3 pos, float heading = 0, Json children = Json::array()) {
    return object(name, {{"position", {pos.x, pos.y, pos.z}},
                         {"rotation", {0, heading, 0}},
                         {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}}, {{"type", type}}}},
                         {"children", children}});
}

// B differs from A in both place and heading (90), so a return to the wrong checkpoint, or with
// the wrong view, can't pass unnoticed. The pit's canvas starts inactive because the tests check
// that falling in switches it on.
Json checkpointScene() {
    return scene({floorBox(), volume("A", "Checkpoints", {5, 1, 0}), volume("B", "Checkpoints", {10, 1, -4}, 90),
                  volume("Pit", "CheckpointTeleporter", {-10, 1, 0}, 0, {object("Canvas", {{"active", false}})}),
                  rig()});
}

// Sets the position outright, then runs three frames so that the trigger under the player is
// noticed before the caller checks anything. These frames count towards the pit's half-second
// delay.
void place(PlayerScene& s, Vec3 p) {
    s.player()->transform().setPosition(p);
    s.frames(3);
}

TEST(CheckpointTeleporter, PutsThePlayerAboveTheLastCheckpointLookingItsWay) {
    PlayerScene s(checkpointScene());
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    place(s, {5, 1, 0});
    // A is checked before moving on, so that B below is seen to replace a checkpoint already held
    // and not just to fill an empty one.
    EXPECT_EQ(s.controller()->Checkpoint.get(), s.find("A"));
    place(s, {10, 1, -4});
    EXPECT_EQ(s.controller()->Checkpoint.get(), s.find("B"));
    // Looking somewhere else when falling in.
    GameObject* pivot = s.find("FPSController/FirstPersonCharacter");
    // A pitch of 30 degrees that the return has to undo; without it the identity check further
    // down would hold from the start.
    pivot->transform().setLocalRotation(Quat::euler(30, 0, 0));

    place(s, {-10, 1, 0});
    EXPECT_TRUE(s.find("Pit/Canvas")->activeSelf());
    // With the three frames in `place` this is about 0.35 s after the entry, still short of the
    // half second, so the player must not have moved yet. The next 0.3 s goes past it.
    s.seconds(0.3);
    EXPECT_NEAR(s.player()->transform().position().x, -10, 0.1f);

    s.seconds(0.3);
    Vec3 p = s.player()->transform().position();
    EXPECT_NEAR(p.x, 10, 0.05f);
    EXPECT_NEAR(p.z, -4, 0.05f);
    EXPECT_GT(p.y, 1.5f); // 1.8 above the checkpoint, falling since
    EXPECT_TRUE(s.player()->activeSelf());
    auto* look = s.player()->getComponent<ForCamRotate>();
    // The look component holds the heading with its sign turned: B's 90 degrees is -90 here. The
    // body's own angle is read only after another half second.
    EXPECT_NEAR(look->_RotatingY, -90, 1e-3f);
    EXPECT_NEAR(look->_RotatingX, 0, 1e-3f);
    EXPECT_EQ(pivot->transform().localRotation(), Quat::identity());
    EXPECT_EQ(s.find("Pit")->getComponent<CheckpointTeleporter>()->PlayerCam.get(), pivot);
    s.seconds(0.5);
    EXPECT_NEAR(s.player()->transform().eulerAngles().y, 90, 1e-2f);
}

TEST(CheckpointTeleporter, WithoutACheckpointThePlayerComesBackWhereItWas) {
    PlayerScene s(checkpointScene());
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    place(s, {-10, 1, 0});
    // Twice the delay, so the return has already run when the position is read. With no checkpoint
    // stored it has nowhere else to put the player, but it must still leave the player active.
    s.seconds(1);
    EXPECT_TRUE(s.find("Pit/Canvas")->activeSelf());
    EXPECT_TRUE(s.player()->activeSelf());
    EXPECT_NEAR(s.player()->transform().position().x, -10, 0.1f);
    EXPECT_NEAR(s.player()->transform().position().z, 0, 0.1f);
}

TEST(CheckpointTeleporter, EachEntryRunsItsOwnReturnHalfASecondLater) {
    PlayerScene s(checkpointScene());
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    place(s, {10, 1, -4});
    // In, out and in again within a fifth of a second.
    std::vector<float> heights;
    // Records the height after every frame, so an index in `heights` is a frame number counted
    // from the first entry, across all three calls.
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            s.frame();
            heights.push_back(s.player()->transform().position().y);
        }
    };
    s.player()->transform().setPosition({-10, 1, 0});
    watch(6);
    // Leaving the pit must not cancel the return already under way; the first one is still
    // expected at its own time.
    s.player()->transform().setPosition({-20, 1, 0});
    watch(6);
    s.player()->transform().setPosition({-10, 1, 0});
    watch(60);
    std::vector<size_t> placed; // frames, counted from the first entry
    // A return lifts the player suddenly, while falling only lowers the height, so a rise of more
    // than 0.2 m within one frame marks a return. Starts at 1 because each height is compared with
    // the one before.
    for (size_t i = 1; i < heights.size(); ++i)
        if (heights[i] > heights[i - 1] + 0.2f) placed.push_back(i);
    ASSERT_EQ(placed.size(), 2u);
    // First entry at frame 0 plus 30 frames gives 30; second entry at 6 + 6 = 12 gives 42. The
    // second return comes although the first has already taken the player out of the pit.
    EXPECT_NEAR(double(placed[0]), 30, 2);
    EXPECT_NEAR(double(placed[1]), 42, 2);
    EXPECT_NEAR(s.player()->transform().position().x, 10, 0.05f);
}

// The figure's heading (45) and its camera's pitch (20) are separate values on separate objects,
// so the test can tell that the player's body takes the one and the player's camera the other.
Json cutsceneScene() {
    Json figure = object("Figure", {{"position", {3, 1, 3}},
                                    {"rotation", {0, 45, 0}},
                                    {"children", {object("Cam", {{"rotation", {20, 0, 0}}})}}});
    Json tele = object("Teleporter", {{"components",
                                        {{{"type", "PlayerTeleporter"},
                                          {"Player", "FPSController"},
                                          {"PlayerCam", "FPSController/FirstPersonCharacter"},
                                          {"ScenePlayer", "Figure"},
                                          {"ScenePlayerCam", "Figure/Cam"}}}}});
    return scene({floorBox(), figure, tele, rig()});
}

TEST(PlayerTeleporter, HidesWhileEngagedThenPlacesThePlayerOnceAndStops) {
    PlayerScene s(cutsceneScene());
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    auto* tele = s.find("Teleporter")->getComponent<PlayerTeleporter>();
    tele->Ingage = true;
    s.frames(2);
    EXPECT_FALSE(s.player()->activeSelf());

    // Both set in one frame: hidden, then placed and shown in that frame.
    tele->Playeron = true;
    s.frames(1);
    EXPECT_TRUE(s.player()->activeSelf());
    EXPECT_FALSE(tele->enabled());
    // Compared exactly, unlike the angles: the figure's position is taken over as it is, and no
    // fall may have changed it by the end of this frame.
    EXPECT_EQ(s.player()->transform().position(), (Vec3{3, 1, 3}));
    auto* look = s.player()->getComponent<ForCamRotate>();
    EXPECT_NEAR(look->_RotatingY, -45, 1e-3f);
    EXPECT_NEAR(s.find("FPSController/FirstPersonCharacter")->transform().localEulerAngles().x, 20, 1e-3f);
    // `Ingage` was never reset. The player stays visible in these frames because the component has
    // switched itself off and no longer hides it.
    s.frames(5);
    EXPECT_TRUE(s.player()->activeSelf());
    EXPECT_NEAR(s.player()->transform().eulerAngles().y, 45, 1e-2f);
}

// Both stones fly at 5 m/s along z through the portal's box, which spans x from -5 to 5 and z from
// 2.5 to 3.5. Only the tag differs, so it alone decides which one is moved. Gravity is off to keep
// the paths straight.
TEST(Portal, MovesThrownObjectsToTheLinkedPointAndKeepsTheirFlight) {
    auto stone = [](const std::string& name, const std::string& tag, float x) {
        return object(name, {{"tag", tag},
                             {"position", {x, 5, 0}},
                             {"components",
                              {{{"type", "SphereCollider"}, {"radius", 0.2}},
                               {{"type", "Rigidbody"}, {"useGravity", false}, {"velocity", {0, 0, 5}}}}}});
    };
    Json portal = object("Portal", {{"position", {0, 5, 3}},
                                    {"components",
                                     {{{"type", "BoxCollider"}, {"size", {10, 2, 1}}, {"isTrigger", true}},
                                      {{"type", "Portal"}, {"LinkedPortal", "Exit"}}}}});
    PlayerScene s(scene({portal, object("Exit", {{"position", {20, 5, 0}}}), stone("Thrown", "Throwing", 0),
                         stone("Loose", "Untagged", 2)}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.seconds(1);
    Vec3 thrown = s.find("Thrown")->transform().position();
    EXPECT_NEAR(thrown.x, 20, 0.01f);
    // The stone, 0.2 in radius, touches the box at z = 2.3, after about 0.46 s. The remaining 0.54
    // s at 5 m/s carry it some 2.7 m on from the exit at z = 0.
    EXPECT_GT(thrown.z, 0.5f); // still flying on from the exit
    EXPECT_NEAR(s.find("Thrown")->getComponent<Rigidbody>()->velocity.z, 5, 1e-3f);
    EXPECT_NEAR(s.find("Loose")->transform().position().x, 2, 1e-3f);
    // Untouched by the portal, it covers the full 5 m in the second, straight through the box.
    EXPECT_GT(s.find("Loose")->transform().position().z, 4.5f);
}

} // namespace
