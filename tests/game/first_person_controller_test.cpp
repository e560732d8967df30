/*
 * Runs the player's controller and the floor scanner in small scenes and checks walking, jumping,
 * sounds and pushes frame by frame. The player tests load a floor and a rig, stop at once if
 * loading reported errors, feed in keys, axes or a joystick, and read the result from the
 * controller's fields, the audio source or the bodies nearby. Most first let the player settle,
 * because landing itself plays a clip and moves the next footstep. Tables of cases build a fresh
 * scene per row, so no state leaks between rows.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "game/player/DinamicJoystick.h"
#include "game/player/FloorScanner.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Notes what the controller holds at the end of every physics step.
struct StepLog : Component {
    struct Step {
        bool grounded, jumpPending, jumping;
    };
    // Must be set right after the component is added and before the next frame, since
    // onPhysicsStep uses it unchecked.
    FirstPersonController* fpc = nullptr;
    std::vector<Step> steps;
    void onPhysicsStep() override {
        steps.push_back({fpc->m_CharacterController->isGrounded(), fpc->m_Jump, fpc->m_Jumping});
    }
};

TEST(FirstPersonController, LandingSoundPlaysOnceWhenTheLevelStarts) {
    PlayerScene s(scene({floorBox(), rig()}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    ASSERT_TRUE(s.mover()->isGrounded());
    EXPECT_EQ(s.source()->clip(), "land_wood");
    EXPECT_TRUE(s.source()->isPlaying());
    // Landing moves the next footstep to half a unit past the current cycle, so a step sound does
    // not cut into the landing clip.
    EXPECT_FLOAT_EQ(s.controller()->m_NextStep, s.controller()->m_StepCycle + 0.5f);
    // Standing still for half a second: the clip runs on, never started again.
    s.seconds(0.5);
    EXPECT_TRUE(s.source()->isPlaying());
    // The clip has played for at least the half second just run; a restart on the way would leave
    // a smaller time. 0.45 leaves some slack for frame rounding.
    EXPECT_GT(s.source()->time(), 0.45f);
}

TEST(FirstPersonController, JumpPressedInTheAirIsPerformedOnTheFirstGroundedStep) {
    // The rig starts at height 3, so five frames later it is still falling and the key press comes
    // in mid-air.
    PlayerScene s(scene({floorBox(), rig({}, {0, 3, 0})}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    auto* log = s.player()->addComponent<StepLog>();
    log->fpc = s.controller();
    s.frames(5);
    ASSERT_FALSE(s.mover()->isGrounded());
    s.input().keyDown("Space");
    s.frame();
    s.input().keyUp("Space");
    s.frame();
    EXPECT_TRUE(s.controller()->m_Jump);
    float top = s.player()->transform().position().y;
    s.seconds(2);

    // The step whose move lands still holds the request; the next one jumps.
    int groundedWithRequest = 0;
    // Zero doubles as "not found", which works because the log starts in the air, where step 0
    // can't be the jump.
    size_t jumpStep = 0;
    for (size_t i = 0; i < log->steps.size(); ++i) {
        if (log->steps[i].grounded && log->steps[i].jumpPending) ++groundedWithRequest;
        // Keeps the first step where the request is gone and the jump is under way. The expected
        // run is: in the air with the request, grounded with the request, then jumping without it.
        if (!jumpStep && !log->steps[i].jumpPending && log->steps[i].jumping) jumpStep = i;
    }
    // More than one such step would mean that the jump came late, none that the request was used
    // up or lost before landing.
    EXPECT_EQ(groundedWithRequest, 1);
    ASSERT_GT(jumpStep, 0u);
    EXPECT_TRUE(log->steps[jumpStep - 1].grounded);
    EXPECT_FALSE(s.controller()->m_Jump);
    EXPECT_LT(s.player()->transform().position().y, top);
}

struct SpeedCase {
    const char* name;
    bool stick;      // the on-screen joystick, else the keys' axes
    Vec2 input;
    Vec2 used;       // m_Input after the reading
};

TEST(FirstPersonController, AnyDeflectionWalksAtFullSpeedAndLongInputIsScaledDown) {
    // Input longer than 1 is brought back to length 1: (1, 1) has length 1.414 and becomes 0.7071
    // on each axis, (0, 2) becomes (0, 1). Shorter input is kept as it is, yet still walks at the
    // full 3 per second.
    const SpeedCase cases[] = {
        {"half stick forward", true, {0, 0.5f}, {0, 0.5f}},
        {"small stick sideways", true, {0.1f, 0}, {0.1f, 0}},
        {"keys diagonal", false, {1, 1}, {0.70710678f, 0.70710678f}},
        {"long stick", true, {0, 2}, {0, 1}},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The joystick exists in the key cases too; PcControls decides which of the two is read.
        Json stick = object("Joystick", {{"components", {{{"type", "DinamicJoystick"}}}}});
        PlayerScene s(scene({floorBox(), stick, rig({{"PcControls", !c.stick}})}));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.frames(5);
        auto* joystick = s.find("Joystick")->getComponent<DinamicJoystick>();
        if (c.stick) joystick->input = c.input;
        else {
            s.input().setAxis("Horizontal", c.input.x);
            s.input().setAxis("Vertical", c.input.y);
        }
        // Three frames pass before the start point is taken, so the measured second holds only
        // steady walking.
        s.frames(3);
        Vec3 from = s.player()->transform().position();
        s.seconds(1);
        Vec3 moved = s.player()->transform().position() - from;
        moved.y = 0;
        EXPECT_NEAR(moved.length(), 3.0f, 0.1f);
        // Only the heading is compared here, so the reading is normalised: (0.1, 0) and (1, 0)
        // count as the same direction.
        Vec3 dir = Vec3{c.used.x, 0, c.used.y}.normalized();
        EXPECT_GT(dot(moved.normalized(), dir), 0.999f);
        EXPECT_NEAR(s.controller()->m_Input.x, c.used.x, 1e-5f);
        EXPECT_NEAR(s.controller()->m_Input.y, c.used.y, 1e-5f);
    }
}

struct StepCase {
    const char* name;
    const char* floorTag;
    bool silent;
    std::vector<std::string> clips; // the list steps come from; empty: no steps heard
    const char* landing;            // the clip on the source after the landing
    const char* jump;               // and after a jump
};

TEST(FirstPersonController, FootstepsFollowTheFloorAndNeverRepeatAClip) {
    const std::vector<std::string> wood = {"wood_a", "wood_b", "wood_c"}, grass = {"grass_a", "grass_b"};
    // An untagged floor mutes footsteps, landing and jump alike, while Silent mutes the footsteps
    // only: its landing and jump clips are still expected.
    const StepCase cases[] = {
        {"wood", "WoodFloor", false, wood, "land_wood", "jump_wood"},
        {"grass", "GrassFloor", false, grass, "land_grass", "jump_grass"},
        {"untagged", "Untagged", false, {}, "", ""},
        {"silent on wood", "WoodFloor", true, {}, "land_wood", "jump_wood"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(scene({floorBox(c.floorTag), rig({{"Silent", c.silent}})}));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.frames(5);
        EXPECT_EQ(s.source()->clip(), c.landing);

        s.input().setAxis("Vertical", 1);
        std::vector<std::string> heard;
        float next = s.controller()->m_NextStep;
        for (int i = 0; i < 180; ++i) {
            s.frame();
            // A change of m_NextStep marks a footstep, and the source's clip is read in that same
            // frame. Watching the clip alone would miss a step that repeated the previous one,
            // which is the very thing tested.
            if (s.controller()->m_NextStep != next) {
                next = s.controller()->m_NextStep;
                heard.push_back(s.source()->clip());
            }
        }
        s.input().setAxis("Vertical", 0);
        if (c.clips.empty()) {
            // After 180 frames of walking the source still holds what it had after the landing, so
            // no step replaced it. The wood list is in place even on the untagged floor.
            EXPECT_EQ(s.source()->clip(), c.landing);
            EXPECT_EQ(s.controller()->m_FootstepSounds, wood);
        } else {
            // Without enough steps the comparison of neighbours would prove little. Grass has two
            // clips, so not repeating means strict alternation.
            ASSERT_GE(heard.size(), 5u);
            for (size_t i = 0; i < heard.size(); ++i) {
                EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), heard[i]), c.clips.end()) << heard[i];
                if (i > 0) {
                    EXPECT_NE(heard[i], heard[i - 1]) << "step " << i;
                }
            }
        }
        s.input().keyDown("Space");
        s.frame();
        s.input().keyUp("Space");
        // Only three frames pass after the key goes down, too few to come back down, so the
        // landing clip has not yet replaced the jump's.
        s.frames(2);
        EXPECT_EQ(s.source()->clip(), c.jump);
    }
}

TEST(FloorScanner, KeepsTheLastFloorOverAGapAndClearsOnAnUntaggedOne) {
    // The probe is at height 1 and the boxes' tops at 0.5, well within the Range of 1.5. The boxes
    // cover x -1 to 1 and 9 to 11, which leaves nothing under x 5.
    Json probe = object("Probe", {{"position", {0, 1, 0}}, {"components", {{{"type", "FloorScanner"}, {"Range", 1.5}}}}});
    PlayerScene s(scene({box("Stone", "StoneFloor", {0, 0, 0}, {2, 1, 2}), box("Plain", "Untagged", {10, 0, 0}, {2, 1, 2}),
                         probe}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    auto* scanner = s.find("Probe")->getComponent<FloorScanner>();
    auto flags = [&] {
        return std::vector<bool>{scanner->WoodFloor, scanner->GrassFloor, scanner->StoneFloor, scanner->GroundFloor};
    };
    struct Step {
        float x;
        std::vector<bool> want;
    };
    // The order matters: x 5 is visited twice and gives the flags of whichever box came before it,
    // stone the first time and none the second.
    const Step path[] = {
        {0, {false, false, true, false}},   // over stone
        {5, {false, false, true, false}},   // over the gap: still stone
        {10, {false, false, false, false}}, // over an untagged box
        {5, {false, false, false, false}},
    };
    for (const Step& p : path) {
        s.find("Probe")->transform().setPosition({p.x, 1, 0});
        s.frames(1);
        EXPECT_EQ(flags(), p.want) << "x " << p.x;
    }
}

struct PushCase {
    const char* name;
    bool kinematic;
    float mass;
};

TEST(FirstPersonController, PushesLooseBodiesItWalksIntoWithATenthOfItsVelocity) {
    const PushCase cases[] = {{"loose 1 kg", false, 1}, {"loose 4 kg", false, 4}, {"kinematic", true, 1}};
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Hanging just clear of the floor, so nothing but the push moves it.
        Json body = box("Box", "Untagged", {0, 0.6f, 2}, {1, 1, 1},
                        {{{"type", "Rigidbody"}, {"mass", c.mass}, {"useGravity", false}, {"isKinematic", c.kinematic}}});
        PlayerScene s(scene({floorBox(), body, rig()}));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.frames(5);
        auto* rb = s.find("Box")->getComponent<Rigidbody>();
        s.input().setAxis("Vertical", 1);
        float first = 0;
        // Stops at the first frame with any speed, because further contact would push again and
        // add to it. The kinematic box runs through all 60 frames.
        for (int i = 0; i < 60 && first == 0; ++i) {
            s.frame();
            first = rb->velocity.z;
        }
        if (c.kinematic) {
            EXPECT_EQ(first, 0);
            EXPECT_NEAR(s.find("Box")->transform().position().z, 2, 1e-4f);
        } else {
            // The push is an impulse of a tenth of the walking speed of 3, so mass divides it: 0.3
            // for 1 kg, 0.075 for 4 kg.
            EXPECT_NEAR(first, 0.1f * 3 / c.mass, 0.01f);
        }
    }
}

TEST(FirstPersonController, StandingOnALooseBodyDoesNotPushItStillOrWalking) {
    // Light enough to slide at a push.
    Json crate = box("Box", "Untagged", {0, 0.5f, 0}, {4, 1, 4}, {{{"type", "Rigidbody"}, {"mass", 0.5}}});
    PlayerScene s(scene({floorBox(), crate, rig({}, {0, 2, 0})}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.seconds(1);
    ASSERT_TRUE(s.mover()->isGrounded());
    // Taken after a second of settling, so whatever the drop onto the crate did to it is not
    // counted as a push.
    Vec3 at = s.find("Box")->transform().position();
    auto* rb = s.find("Box")->getComponent<Rigidbody>();
    s.seconds(0.5);
    s.input().setAxis("Vertical", 1);
    for (int i = 0; i < 20; ++i) {
        s.frame();
        // Only the horizontal speed is limited; the player's weight may still stir the crate up
        // and down.
        EXPECT_LT(std::hypot(rb->velocity.x, rb->velocity.z), 1e-3f) << "frame " << i;
    }
    EXPECT_LT(distance(s.find("Box")->transform().position(), at), 1e-2f);
    // Shows that the player really walked; otherwise the crate lying still would prove nothing.
    EXPECT_GT(s.player()->transform().position().z, 0.5f);
}

} // namespace
