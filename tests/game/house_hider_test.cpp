// A building's inside shown while the player is in it, and the wardrobe's hide volume.
#include <gtest/gtest.h>

#include "game/antagonist/HideTrigger.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json houseScene(bool withOutside) {
    Json hider = component("HauseHider", {{"InnerObjects", "Inside"}});
    // Without an outside the hider's field is left out, but the object stays in the scene so that
    // its state can still be checked.
    if (withOutside) hider["HideObject"] = "Outside";
    return scene(
        {playerRig({0, 0, 0}),
         {{"name", "Outside"}},
         {{"name", "Inside"}},
         {{"name", "Stranger"}},
         {{"name", "House"}, {"components", {component("BoxCollider", {{"isTrigger", true}}), hider}}}});
}

TEST(HauseHider, ThePlayerInTheBuildingSeesItsInside) {
    VorgoWorld h({{"Park", houseScene(true)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.shown("Inside"));
    EXPECT_TRUE(h.shown("Outside"));
    // Calls the handlers directly, without a physics step, so the test decides whose collider is
    // inside and sees the result at once.
    auto stay = [&](const char* who) {
        Collider& c = h.collider(who);
        for (auto& comp : h.at("House")->components())
            comp->onTriggerStay(c);
    };
    // The stranger's object lacks the Player tag, so its presence must not open the building.
    stay("Stranger");
    EXPECT_FALSE(h.shown("Inside"));
    stay("FPSController");
    EXPECT_TRUE(h.shown("Inside"));
    EXPECT_FALSE(h.shown("Outside"));
    // Leaving swaps both objects back, which gives the next check a closed building to start from.
    h.untouch("House", "FPSController");
    EXPECT_FALSE(h.shown("Inside"));
    EXPECT_TRUE(h.shown("Outside"));
    // A hidden player does not count.
    h.player()->setTag("Untagged");
    // Losing the Player tag is what makes the player hidden; the same collider now counts as a
    // stranger's.
    stay("FPSController");
    EXPECT_FALSE(h.shown("Inside"));
}

TEST(HauseHider, WithoutAnOutsideItOnlyHidesTheInsideAtStart) {
    VorgoWorld h({{"Park", houseScene(false)}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    Collider& c = h.collider("FPSController");
    for (auto& comp : h.at("House")->components())
        comp->onTriggerStay(c);
    // The player is inside, yet with no HideObject set the stay does nothing and the inside
    // remains as hidden at the start.
    EXPECT_FALSE(h.shown("Inside"));
    EXPECT_TRUE(h.shown("Outside"));
}

TEST(HideTrigger, FollowsOnlyAColliderTaggedPlayer) {
    VorgoWorld h({{"Park", scene({playerRig({0, 0, 0}),
                                  {{"name", "Hide"}, {"components", {component("HideTrigger")}}}})}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    auto& hide = *h.at("Hide")->getComponent<HideTrigger>();
    EXPECT_FALSE(hide.Drobed);
    h.touch("Hide", "FPSController");
    EXPECT_TRUE(hide.Drobed);
    // Dropping the tag while inside is what hiding in the wardrobe looks like to the volume, so
    // Drobed has to outlast the exit that follows.
    h.player()->setTag("Untagged");
    h.untouch("Hide", "FPSController");
    EXPECT_TRUE(hide.Drobed); // a hidden player leaving does not clear it
    // With the tag back, the same exit counts and clears the flag.
    h.player()->setTag("Player");
    h.untouch("Hide", "FPSController");
    EXPECT_FALSE(hide.Drobed);
}

} // namespace
