/*
 * Loads the rig and the touch controls from the game's own templates and plays them in one
 * unbroken run: landing, walking off, a half turn by drag, and walking back until the album is
 * offered. Each stage starts where the one before ended, so a change to one duration or distance
 * shifts the checks after it.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "game/player/ForCamRotate.h"
#include "game/player/PlayerViewRay.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// The rig and the controls as the levels use them, set for desktop play.
TEST(PlayerRigTemplate, StandsWalksWithTheKeysTurnsByDragAndSeesPastItsViewTrigger) {
    Json player = object("FPSController", {{"template", "templates/player/fps_controller.json"},
                                           {"position", {0, 1, 0}},
                                           {"components", {{{"type", "FirstPersonController"}, {"PcControls", true}}}}});
    Json controls = object("PlayerUI", {{"template", "templates/ui/touch_controls.json"}});
    Json album = box("Album", "Collectable", {0, 1.6f, -2}, {0.5f, 0.5f, 0.5f});
    PlayerScene s(scene({floorBox(), player, controls, album}),
                  {"templates/player/fps_controller.json", "templates/ui/touch_controls.json", "templates/ui/button.json",
                   "templates/water/splash.json", "anim/player_caught.json"});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    // The walk below expects a clip whose name begins with step_wood_, which clipNames() does not
    // make, so the game's footstep recipes are added to the fixture's clips.
    s.h.world().services().audio->clips().loadRecipeFile((defaultContentDir() / "audio/footsteps.json").string());

    s.frames(5);
    EXPECT_TRUE(s.mover()->isGrounded());
    EXPECT_EQ(s.source()->clip(), "land_wood");
    EXPECT_FALSE(s.find("PlayerUI/InteractiveControls/ActionButton")->activeSelf());

    s.input().setAxis("Vertical", 1);
    s.seconds(1);
    s.input().setAxis("Vertical", 0);
    s.frames(2);
    EXPECT_NEAR(s.player()->transform().position().z, 3, 0.2f);
    // A search from position 0 can only match at the start, so this tests the prefix and leaves
    // open which variant played.
    EXPECT_EQ(s.source()->clip().rfind("step_wood_", 0), 0u) << s.source()->clip();

    // Half a turn by dragging on the look panel: 600 px at 0.3 degrees a pixel.
    for (auto [kind, x] : {std::pair{PointerEvent::Kind::Down, 700.f}, {PointerEvent::Kind::Move, 1000.f},
                           {PointerEvent::Kind::Move, 1300.f}, {PointerEvent::Kind::Up, 1300.f}}) {
        s.input().pointer({kind, 0, {x, 300}});
        s.frame();
    }
    s.frames(2);
    EXPECT_NEAR(s.player()->transform().eulerAngles().y, 180, 1e-2f);

    // Now facing the album behind the start, 1.6 m away, the view trigger in between.
    s.input().setAxis("Vertical", 1);
    // At about 3 m/s this covers some 3.6 m, from z = 3 to about -0.6, short of the album centred
    // at -2.
    s.seconds(1.2);
    s.input().setAxis("Vertical", 0);
    s.frames(2);
    EXPECT_TRUE(s.player()->getComponent<PlayerViewRay>()->collectable);
    EXPECT_TRUE(s.find("PlayerUI/InteractiveControls/ActionButton")->activeSelf());
}

} // namespace
