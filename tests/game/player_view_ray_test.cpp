/*
 * Checks when PlayerViewRay offers the shared action button and which target it then holds. Each
 * scene comes from rayScene() and is loaded by PlayerScene; Ray wraps it to turn the player and
 * read the button. The ray works during frames, so some must run after loading and after each turn
 * before anything is read.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/player/ForCamRotate.h"
#include "game/player/PlayerViewRay.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// The rig looks along +z from about 1.6 m up, through its own view trigger.
Json rayScene(Json targets) {
    Json r = rig();
    r["components"].push_back({{"type", "PlayerViewRay"}, {"Ray", "FPSController/FirstPersonCharacter"}});
    // On a root standing at 0.9 this trigger is 1.6 up and 1 m ahead, right in the ray's way, so a
    // ray that stopped at triggers would not reach the targets.
    r["children"].push_back(object("PlayerView", {{"position", {0, 0.7, 1}},
                                                  {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}}));
    Json objects = {floorBox(), interactiveControls(), r};
    for (auto& t : targets) objects.push_back(t);
    return scene(objects);
}

// A 1 m cube around its centre, so the near face is half a metre closer: a target at z = 2 begins
// at 1.5.
Json target(const std::string& name, const std::string& tag, Vec3 at) { return box(name, tag, at, {1, 1, 1}); }

// Holds the scene by reference, so the PlayerScene must outlive it.
struct Ray {
    PlayerScene& s;
    PlayerViewRay* ray() { return s.player()->getComponent<PlayerViewRay>(); }
    bool button() { return s.find("UI/InteractiveControls/ActionButton")->activeSelf(); }
    // ForCamRotate keeps the heading itself with the opposite sign: face(90) sets the rotation to
    // 90 and _RotatingY to -90. Setting both keeps them in step when the look component runs in
    // the two frames that follow.
    void face(float heading) {
        s.player()->transform().setRotation(Quat::euler(0, heading, 0));
        s.player()->getComponent<ForCamRotate>()->_RotatingY = -heading;
        s.frames(2);
    }
};

TEST(PlayerViewRay, OffersTheButtonWithinRangeThroughVolumesAndIgnoredLayers) {
    struct Case {
        const char* name;
        float distance;  // to the album's near face
        int glassLayer;  // a solid pane halfway; -1: none
        int ignore;      // IgnoreRaycast
        bool offered;
    };
    // ignore is a mask with one bit per layer: 1 << 3 covers layer 3 alone, where the last case
    // puts its pane. The pane on layer 0 is not masked and blocks the view.
    const Case cases[] = {
        {"in range", 1.5f, -1, 0, true},
        {"beyond the range of 2", 2.5f, -1, 0, false},
        {"behind glass", 1.5f, 0, 0, false},
        {"behind glass on an ignored layer", 1.5f, 3, 1 << 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A door's volume in front of the album never hides it.
        Json objects = {target("Album", "Collectable", {0, 1.6f, c.distance + 0.5f}),
                        object("DoorVolume", {{"position", {0, 1.6f, 1.2f}},
                                              {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}})};
        if (c.glassLayer >= 0) {
            Json glass = box("Glass", "Untagged", {0, 1.6f, 0.9f}, {1, 1, 0.05f});
            glass["layer"] = c.glassLayer;
            objects.push_back(glass);
        }
        PlayerScene s(rayScene(objects));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        Ray r{s};
        r.ray()->IgnoreRaycast = c.ignore;
        s.frames(3);
        EXPECT_FALSE(s.find("UI/InteractiveControls/Throw")->activeSelf());
        EXPECT_FALSE(s.find("UI/InteractiveControls/Put")->activeSelf());
        EXPECT_EQ(r.button(), c.offered);
        EXPECT_EQ(r.ray()->collectable, c.offered);
        EXPECT_EQ(r.ray()->Collectable.get(), c.offered ? s.find("Album") : nullptr);
    }
}

TEST(PlayerViewRay, HidesTheButtonOnceOnLosingItsTargetAndLeavesItAloneAfter) {
    PlayerScene s(rayScene({target("Album", "Collectable", {0, 1.6f, 2})}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    Ray r{s};
    s.frames(3);
    ASSERT_TRUE(r.button());
    r.face(180);
    EXPECT_FALSE(r.button());
    EXPECT_FALSE(r.ray()->collectable);
    // Marks that the loss has been dealt with. While it is set and nothing is in view, later
    // frames leave the button alone, which lets a door's trigger show it.
    EXPECT_TRUE(r.ray()->UpdateStopper);
    // Shown by a door's trigger while the ray has nothing: it stays.
    s.find("UI/InteractiveControls/ActionButton")->setActive(true);
    s.frames(3);
    EXPECT_TRUE(r.button());
}

// face() sets the heading at once, so no frame passes without a target and the handling of a loss
// does not run. The first target's flag and reference therefore stay beside the second's, and code
// reading them must expect both to be set.
TEST(PlayerViewRay, TurningStraightFromOneTargetToAnotherKeepsBothRows) {
    PlayerScene s(rayScene({target("Album", "Collectable", {0, 1.6f, 2}), target("Key7", "PasswordButton", {2, 1.6f, 0})}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    Ray r{s};
    s.frames(3);
    r.face(90);
    EXPECT_TRUE(r.ray()->collectable);
    EXPECT_TRUE(r.ray()->passwordButton);
    EXPECT_EQ(r.ray()->PasswordButton.get(), s.find("Key7"));
    EXPECT_EQ(r.ray()->Collectable.get(), s.find("Album"));
    // Pressing with neither the keypad's safe nor the album in the scene does nothing.
    s.find("UI/InteractiveControls/ActionButton")->getComponent<Button>()->click();
    s.input().keyDown("E");
    s.frame();
    EXPECT_TRUE(r.button());
}

} // namespace
