// The Park as it ships: the player rig walking, its floors, pit, portals and controls,
// run headless on the game's own content.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/app/runtime.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "game/player/DinamicJoystick.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FloorScanner.h"
#include "game/player/ForCamRotate.h"
#include "game/player/PlayerViewRay.h"

namespace vorgo {
namespace {

// One step is a sixtieth of a second; seconds() divides by the same constant, so a change here
// alters the step and the frame count together.
constexpr float kDt = 1.0f / 60;

// Each Park owns its own Runtime, so nothing a test does to the store, input or world carries over
// to the next Park. The build list is loaded before scene 1. Load errors are reported through
// ADD_FAILURE, which marks the test failed but lets it run on.
struct Park {
    explicit Park(ControlScheme controls = ControlScheme::Desktop) {
        RuntimeOptions opt;
        opt.contentDir = defaultContentDir();
        opt.settings.controls = controls;
        rt = std::make_unique<Runtime>(std::move(opt));
        for (auto& e : rt->loadBuildList()) ADD_FAILURE() << e;
        for (auto& e : rt->loadScene(1)) ADD_FAILURE() << e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input gets its beginFrame before the runtime steps, once per frame. An axis set by a
            // test stays held across these calls until clearAxis, which is how the walking tests
            // hold a key for seconds.
            rt->input().beginFrame();
            rt->frame(kDt);
        }
    }
    // Adding 0.5 rounds to the nearest whole frame. As a float, kDt is slightly more than 1/60, so
    // 0.5 s divided by it gives just under 30, and plain truncation would run 29 frames.
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
    World& world() { return rt->world(); }
    GameObject* at(const char* path) { return world().findPath(path); }
    GameObject* player() { return at("FPSController"); }
    FirstPersonController* controller() { return player()->getComponent<FirstPersonController>(); }
    // Moves the rig the way the game's own teleports do: off, placed, on.
    void place(Vec3 p, float heading = 0) {
        player()->setActive(false);
        player()->transform().setPosition(p);
        player()->transform().setRotation(Quat::euler(0, heading, 0));
        // ForCamRotate keeps the heading with its sign turned, so a heading of 90 is stored as
        // -90. It is set along with the rotation so that the two agree when the rig is switched on
        // again.
        player()->getComponent<ForCamRotate>()->_RotatingY = -heading;
        player()->setActive(true);
    }
    Vec3 position() { return player()->transform().position(); }

    std::unique_ptr<Runtime> rt;
};

// Height is left out on purpose: a rig that drops to the floor or climbs a step has not moved by
// this measure.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(ParkLevel, IsTheSecondSceneAndStartsThePlayerAtSpawnPointZero) {
    Park park;
    EXPECT_EQ(park.rt->scenes().currentName(), "Park");
    // Half a second lets the rig settle. It may drop in that time, so only the horizontal distance
    // to the spawn point is compared.
    park.seconds(0.5);
    Vec3 spawn = park.at("SpawnPoints/SpawnPoint0")->transform().position();
    EXPECT_LT(flatDistance(park.position(), spawn), 0.01f);
    EXPECT_TRUE(park.controller()->isActiveAndEnabled());
}

TEST(ParkLevel, HoldingForwardForTwoSecondsWalksTwiceTheWalkingSpeed) {
    Park park;
    park.seconds(1);   // lands on the path first
    Vec3 from = park.position();
    // The direction is taken before the walk starts, so a turn made on the way would show up in
    // the dot product below.
    Vec3 forward = park.player()->transform().forward();
    park.rt->input().setAxis("Vertical", 1);
    park.seconds(2);
    park.rt->input().clearAxis("Vertical");
    Vec3 to = park.position();
    // Two seconds at m_WalkSpeed should cover twice its value. The 5 % margin leaves room for
    // getting up to speed and for frame rounding.
    float expected = park.controller()->m_WalkSpeed * 2;
    EXPECT_NEAR(flatDistance(from, to), expected, expected * 0.05f);
    Vec3 d = to - from;
    // Height is dropped and the rest normalized, so only direction counts. A dot product of 0.99
    // allows about 8 degrees off course.
    EXPECT_GT(dot(Vec3{d.x, 0, d.z}.normalized(), forward), 0.99f) << "straight ahead";
}

TEST(ParkLevel, EachFloorKindHasItsOwnLandingAndStepSounds) {
    struct Case {
        const char* where;
        Vec3 at;
        float heading;   // a short walk that stays on the same floor
        // A pointer to member lets each row name the flag it expects, and one loop body then
        // checks them all through probe->*c.flag.
        bool FloorScanner::*flag;
        const char* landing;
        const char* step;
    };
    const Case cases[] = {
        {"stone path", {0, 1.2f, -12}, 0, &FloorScanner::StoneFloor, "land_stone", "step_stone_"},
        {"grass", {6, 1.2f, -2}, 0, &FloorScanner::GrassFloor, "land_grass", "step_grass_"},
        {"bandstand deck", {-9, 2.8f, 4}, 0, &FloorScanner::WoodFloor, "land_wood", "step_wood_"},
        {"pier", {7, 1.6f, 6}, 90, &FloorScanner::WoodFloor, "land_wood", "step_wood_"},
        {"dirt yard", {-5, 1.2f, -11}, 270, &FloorScanner::GroundFloor, "land_ground", "step_ground_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A new Park per row keeps the clip and the floor flags of one floor from passing the
        // check for the next.
        Park park;
        park.seconds(0.5);
        park.place(c.at, c.heading);
        // The rig is placed above the floor and needs this second to fall, touch down and leave
        // the landing clip on its AudioSource.
        park.seconds(1);
        // The controller's FloorScanner member refers to an object, and the component of the same
        // name has to be fetched from it.
        const FloorScanner* probe = park.controller()->FloorScanner.get()->getComponent<FloorScanner>();
        auto* source = park.player()->getComponent<AudioSource>();
        EXPECT_TRUE(probe->*c.flag);
        EXPECT_EQ(source->clip(), c.landing);

        park.rt->input().setAxis("Vertical", 1);
        park.seconds(0.6);
        park.rt->input().clearAxis("Vertical");
        EXPECT_TRUE(probe->*c.flag) << "still on the same floor";
        // The landing clip is compared whole, but a step clip only by its beginning: rfind with
        // position 0 returns 0 just when the name starts with the prefix. Any ending after
        // "step_stone_" passes.
        EXPECT_EQ(source->clip().rfind(c.step, 0), 0u) << source->clip();
    }
}

TEST(ParkLevel, StairsAndTheSlopeLeadUpToTheBandstand) {
    struct Case {
        const char* way;
        Vec3 from;
        float heading;
    };
    // Stairs climb westwards from the path side, the slope southwards from the north.
    for (const Case& c : {Case{"stairs", {-2.5f, 1.2f, 6}, 270}, Case{"slope", {-9, 1.2f, 15.5f}, 180}}) {
        SCOPED_TRACE(c.way);
        Park park;
        park.seconds(0.5);
        park.place(c.from, c.heading);
        park.seconds(0.5);
        park.rt->input().setAxis("Vertical", 1);
        park.seconds(2.5);
        park.rt->input().clearAxis("Vertical");
        // The axis is released first and the rig given time to come to rest, so the height is not
        // read in the middle of a step.
        park.seconds(0.5);
        // The limit is 2.4, twice the starting height of 1.2, so walking on along level ground
        // cannot pass. The WoodFloor check then makes sure that it is the deck that holds the rig.
        EXPECT_GT(park.position().y, 1.5f + 0.9f) << "standing on the deck";
        EXPECT_TRUE(park.controller()->FloorScanner.get()->getComponent<FloorScanner>()->WoodFloor);
    }
}

TEST(ParkLevel, FallingIntoThePitBringsThePlayerBackToTheCheckpointBehindABlackScreen) {
    Park park;
    park.seconds(0.5);
    GameObject* checkpoint = park.at("Pit/Checkpoint");
    // The visit to the checkpoint has to come before the fall: the controller must already hold it
    // when the pit sends the player back.
    park.place(checkpoint->transform().position() + Vec3{0, 1.1f, 0});
    park.seconds(0.3);
    EXPECT_EQ(park.controller()->Checkpoint.get(), checkpoint);

    park.place({8, -1, -10});
    GameObject* black = park.at("Pit/Teleporter/Canvas");
    bool darkened = false;
    // The screen is polled frame by frame for at most 60 frames, one second, and the loop stops at
    // the first frame that shows it. The moment is not fixed, so a single check could miss it.
    for (int i = 0; i < 60 && !darkened; ++i) {
        park.frames(1);
        darkened = black->activeSelf();
    }
    EXPECT_TRUE(darkened);
    park.seconds(1);
    EXPECT_LT(flatDistance(park.position(), checkpoint->transform().position()), 0.5f);
    // The flat distance says nothing about height. This rules out a rig still down in the pit,
    // where it was placed at -1.
    EXPECT_GT(park.position().y, 0.5f);
    park.seconds(2);
    EXPECT_LT(black->getComponent<Image>()->color.a, 0.01f) << "the black screen fades out";
}

TEST(ParkLevel, ABoxLobbedIntoOnePortalComesOutOfTheOtherAndFliesOn) {
    Park park;
    park.seconds(0.5);
    GameObject* box = park.at("Yard/Box0");
    auto* body = box->getComponent<Rigidbody>();
    Vec3 exit = park.at("Portals/PortalBOut")->transform().position();
    // The box is moved in the same order as the rig in place(): off, placed, on. It starts 1.2
    // south of the entrance, and the push below has its main part along +z, into the portal.
    box->setActive(false);
    box->transform().setPosition(park.at("Portals/PortalA")->transform().position() - Vec3{0, 0, 1.2f});
    box->setActive(true);
    // Gently: a box thrown hard turns into a missile and no longer counts as a thrown object.
    body->AddForce(Vec3{0, 1, 4} * 1.2f, ForceMode::Impulse);
    park.seconds(0.5);
    EXPECT_LT(flatDistance(box->transform().position(), exit), 2.0f);
    // Being near the exit is not enough: the box must have passed it to the north and, by the next
    // check, still be moving that way faster than 2.
    EXPECT_GT(box->transform().position().z, exit.z) << "flying on northwards";
    EXPECT_GT(body->velocity.z, 2);
}

TEST(ParkLevel, LookingDownAtALooseBoxOffersTheActionButton) {
    Park park;
    park.seconds(0.5);
    park.place({-6, 1.2f, -7.2f});
    park.seconds(0.5);
    // Pitch belongs to the camera child and heading to the rig, so only the child's local rotation
    // is changed to look down.
    park.at("FPSController/FirstPersonCharacter")->transform().setLocalRotation(Quat::euler(48, 0, 0));
    park.frames(2);
    auto* ray = park.player()->getComponent<PlayerViewRay>();
    EXPECT_TRUE(ray->throwing);
    EXPECT_TRUE(park.at("PlayerUI/InteractiveControls/ActionButton")->activeSelf());
}

TEST(ParkLevel, TheControlSchemeDecidesBetweenKeysAndTheJoystick) {
    struct Case {
        const char* name;
        ControlScheme scheme;
        bool pcControls;
        bool joystickShown;
    };
    const Case cases[] = {
        {"as the scene says", ControlScheme::Scene, true, true},
        {"desktop", ControlScheme::Desktop, true, false},
        {"touch", ControlScheme::Touch, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Park park(c.scheme);
        park.seconds(0.5);
        EXPECT_EQ(park.controller()->PcControls, c.pcControls);
        GameObject* stickArea = park.at("PlayerUI/Controls/JoystickArea");
        // activeInHierarchy also counts the parents, so a joystick hidden by switching off an
        // object above it is seen as hidden.
        EXPECT_EQ(stickArea->activeInHierarchy(), c.joystickShown);

        // The keys walk only with PcControls, the stick only without.
        Vec3 from = park.position();
        park.rt->input().setAxis("Vertical", 1);
        park.seconds(0.5);
        park.rt->input().clearAxis("Vertical");
        // Comparing the outcome with the flag checks both directions: more than 1 unit walked
        // where keys apply, and no such walk where they don't.
        EXPECT_EQ(flatDistance(from, park.position()) > 1, c.pcControls);

        from = park.position();
        // The axis is already cleared and the start point read again, so movement from here on can
        // only come from the stick. With the scene's own scheme the stick is shown and yet must
        // not move the player.
        stickArea->getComponent<DinamicJoystick>()->input = {0, 1};
        park.seconds(0.5);
        EXPECT_EQ(flatDistance(from, park.position()) > 1, !c.pcControls);
    }
}

TEST(ParkLevel, WalkingUpToTheStrangeStatueByThePondEndsInTheShed) {
    Park park;
    park.seconds(0.5);
    park.place({1.2f, 1.2f, 0.3f}, 90); // on the path, the statue 8 m ahead
    park.seconds(1);
    const Animator* cutscene = park.at("StrangeStatue")->getComponent<Animator>();
    EXPECT_TRUE(cutscene->isInState("Idle")) << "seen from the path it is only a statue";

    park.rt->input().setAxis("Vertical", 1);
    // The walk lasts until the cutscene switches the player off, with a limit of 240 frames, or 4
    // s, so that a statue that never wakes fails the assertion below instead of hanging the test.
    for (int i = 0; i < 240 && park.player()->activeSelf(); ++i) park.frames(1);
    park.rt->input().clearAxis("Vertical");
    ASSERT_FALSE(park.player()->activeSelf()) << "a few steps closer it comes alive";
    park.frames(1);
    std::vector<Camera*> cameras = activeCameras(park.world());
    // Exactly one camera may be active, so the cutscene's camera has to replace the player's and
    // not join it. The size is asserted because cameras[0] is read next.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->gameObject().name(), "ScenePlayerCam");
    EXPECT_FALSE(park.at("PlayerUI")->activeSelf());
    EXPECT_FALSE(park.at("LevelUI/PauseButton")->activeSelf());

    // Six seconds are enough for the cutscene to play out and load the next scene without further
    // input.
    park.seconds(6);
    EXPECT_EQ(park.rt->scenes().currentName(), "Shed and Area");
    EXPECT_EQ(park.rt->store().getInt("levelmanager"), 1);
}

} // namespace
} // namespace vorgo
