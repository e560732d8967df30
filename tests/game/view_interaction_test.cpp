// The view-triggered cutscene: looking into the volume starts the scene's animation, the
// rig hides while a double plays it, and the rig resumes where the double stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "game/player/ForCamRotate.h"
#include "game/player/ViewInteraction.h"
#include "tests/game/player_fixture.h"

namespace vorgo::testing {
namespace {

// The volume spans x -1..1, y 1.1..2.1, z 3..5; the rig's view trigger reaches 0.4 to
// 1.8 m ahead of the eye at y 1.7, so from z = 2 it is in when looking north and out
// when looking south. The one-second cutscene walks the double to (3, 1, 2), heading 90
// (looking away from the volume), its camera tilted 20 down.
Json cutscene() {
    Json clip = {{"length", 1},
                 {"tracks",
                  {{{"path", "ScenePlayer"}, {"property", "position"}, {"keys", {{0, {0, 1, 6}}, {1, {3, 1, 2}}}}},
                   {{"path", "ScenePlayer"}, {"property", "rotation"}, {"keys", {{0, {0, 0, 0}}, {1, {0, 90, 0}}}}},
                   {{"path", "ScenePlayer/Cam"}, {"property", "rotation"}, {"keys", {{0, {0, 0, 0}}, {1, {20, 0, 0}}}}}}}};
    Json controller = {{"parameters", {{"Do", "trigger"}}},
                       {"states",
                        {{{"name", "Idle"}, {"transitions", {{{"to", "Do"}, {"when", {{{"trigger", "Do"}}}}}}}},
                         {{"name", "Do"}, {"clip", clip}, {"transitions", {{{"to", "End"}, {"exitTime", 1}}}}},
                         {{"name", "End"}, {"transitions", {{{"to", "Do"}, {"when", {{{"trigger", "Do"}}}}}}}}}}};
    Json settings = {{"type", "ViewInteraction"}, {"Delay", 1},        {"Cutscene", true},
                     {"UI", "UI"},                {"ActionButton", "UI/ActionButton"},
                     {"Player", "FPSController"}, {"PlayerCam", "FPSController/FirstPersonCharacter"},
                     {"ScenePlayer", "Statue/ScenePlayer"}, {"ScenePlayerCam", "Statue/ScenePlayer/Cam"},
                     {"FlashLight", "FlashLight"}};
    return object("Statue", {{"components",
                              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1.6, 4}}, {"size", {2, 1, 2}}},
                               settings,
                               {{"type", "Animator"}, {"controller", controller}}}},
                             {"children", {object("ScenePlayer", {{"position", {0, 1, 6}}, {"children", {object("Cam")}}})}}});
}

Json level() {
    Json player = rig({}, {0, 1, 2});
    player["rotation"] = {0, 180, 0};
    Json view = object("PlayerView", {{"layer", 2},
                                      {"position", {0, 0, 1.1}},
                                      {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.5, 0.5, 1.4}}}}}});
    player["children"][0]["children"].push_back(view);
    return scene({floorBox(), player, object("UI", {{"children", {object("ActionButton")}}}), object("FlashLight"),
                  cutscene()});
}

struct Cutscene : PlayerScene {
    Cutscene() : PlayerScene(level()) {}
    Animator& animator() { return *find("Statue")->getComponent<Animator>(); }
    ForCamRotate& look() { return *player()->getComponent<ForCamRotate>(); }
    GameObject* pivot() { return find("FPSController/FirstPersonCharacter"); }
    // Turns the view where it stands, as anything placing the player does.
    void face(float heading) {
        player()->transform().setRotation(Quat::euler(0, heading, 0));
        look()._RotatingY = -heading;
        frames(3);
    }
    // Frames until `done` holds; false after `limit` seconds.
    bool until(const std::function<bool()>& done, double limit = 3) {
        for (int i = 0; i < static_cast<int>(limit / Harness::kDt); ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
};

float headingOf(const GameObject& o) { return o.transform().eulerAngles().y; }

TEST(ViewInteraction, FiresDoTheDelayAfterTheViewEnteredEvenIfThePlayerLookedAway) {
    Cutscene s;
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.seconds(0.5);
    EXPECT_FALSE(s.find("UI/ActionButton")->activeSelf()) << "hidden at start";
    s.face(0);
    EXPECT_FALSE(s.find("FlashLight")->activeSelf()) << "a cutscene turns the flashlight off at once";
    s.seconds(0.3);
    s.face(180);
    s.seconds(0.5);
    EXPECT_TRUE(s.animator().isInState("Idle"));
    EXPECT_TRUE(s.player()->activeSelf());
    s.seconds(0.3);
    EXPECT_TRUE(s.animator().isInState("Do"));
    EXPECT_FALSE(s.player()->activeSelf());
    EXPECT_FALSE(s.find("UI")->activeSelf());
}

TEST(ViewInteraction, AtTheEndTheRigTakesOverTheDoublesPoseOncePerPassAndEachLookStartsItAgain) {
    Cutscene s;
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.seconds(0.5);
    GameObject* player = s.player();
    GameObject* figure = s.find("Statue/ScenePlayer");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        s.face(0);
        ASSERT_TRUE(s.until([&] { return !player->activeSelf(); })) << "the cutscene starts";
        ASSERT_TRUE(s.until([&] { return player->activeSelf(); })) << "and ends";
        EXPECT_TRUE(s.animator().isInState("End"));
        EXPECT_LT(distance(player->transform().position(), figure->transform().position()), 1e-3f);
        EXPECT_NEAR(headingOf(*player), 90, 0.1f);
        EXPECT_NEAR(s.look()._RotatingY, -90, 0.1f);
        EXPECT_NEAR(s.pivot()->transform().localEulerAngles().x, 20, 0.1f);
        EXPECT_TRUE(s.find("UI")->activeSelf());
        EXPECT_FALSE(s.find("UI/ActionButton")->activeSelf());

        s.seconds(0.5);
        EXPECT_NEAR(headingOf(*player), 90, 0.1f) << "the look keeps the view";
        EXPECT_NEAR(s.pivot()->transform().localEulerAngles().x, 20, 0.1f);

        // Still in the end state: the player walks off and is not pulled back.
        s.input().setAxis("Vertical", 1);
        s.seconds(0.5);
        s.input().clearAxis("Vertical");
        EXPECT_TRUE(s.animator().isInState("End"));
        EXPECT_GT(distance(player->transform().position(), figure->transform().position()), 1);

        // Back before the volume, looking away, for the next pass.
        player->setActive(false);
        player->transform().setPosition({0, 1, 2});
        player->transform().setRotation(Quat::euler(0, 180, 0));
        s.look()._RotatingY = -180;
        s.pivot()->transform().setLocalRotation(Quat::euler(0, 0, 0));
        player->setActive(true);
        s.seconds(0.3);
    }
}

} // namespace
} // namespace vorgo::testing
