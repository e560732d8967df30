// The keypad safe of the game's props, worked as a player does: looking at each button
// with the look-at ray and pressing E.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/items/Safe.h"
#include "game/player/PlayerViewRay.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// The safe stands on a crate in front of the rig, its keypad facing it; "Enter", to the
// side, is a keypad button without a digit in its name.
Json safeScene(const std::vector<int>& code) {
    Json r = rig();
    r["components"].push_back({{"type", "PlayerViewRay"}, {"Ray", "FPSController/FirstPersonCharacter"}});
    return scene({floorBox(), interactiveControls(), r, box("Crate", "Untagged", {0, 0.45f, 1.5f}, {0.8f, 0.9f, 0.8f}),
                  object("Safe", {{"template", "templates/props/keypad_safe.json"},
                                  {"position", {0, 0.9, 1.5}},
                                  {"rotation", {0, 180, 0}},
                                  {"components", {{{"type", "Safe"}, {"CorrectPassword", code}}}}}),
                  box("Enter", "PasswordButton", {0.9f, 1.6f, 1.2f}, {0.1f, 0.1f, 0.1f})});
}

struct Keypad {
    PlayerScene s{safeScene({2, 2, 7, 1, 5, 9}), {"templates/props/keypad_safe.json"}};
    Safe& safe() { return *s.find("Safe")->getComponent<Safe>(); }
    GameObject* key(const std::string& name) {
        GameObject* k = s.find("Safe/Door/Keypad/" + name);
        return k ? k : s.find(name);
    }
    // Turns the view onto the button, then presses E.
    void press(const std::string& name) {
        GameObject* view = s.find("FPSController/FirstPersonCharacter");
        Vec3 to = key(name)->transform().position() - view->transform().position();
        view->transform().setRotation(Quat::lookRotation(to));
        s.frames(2);
        s.input().keyDown("E");
        s.frame();
        s.input().keyUp("E");
        s.frame();
    }
    int opened() {
        const auto& lines = s.h.world().log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "Password Entered"));
    }
};

TEST(KeypadSafe, TheCodeKeyedThroughTheLookAtRayOpensTheSafe) {
    Keypad k;
    ASSERT_TRUE(k.s.errors.empty()) << k.s.errors.front();
    k.s.frames(2);
    for (int d = 1; d <= 9; ++d) {
        GameObject* b = k.key("Btn" + std::to_string(d));
        ASSERT_NE(b, nullptr) << d;
        EXPECT_TRUE(b->compareTag("PasswordButton"));
    }

    k.press("Btn2");
    EXPECT_EQ(k.safe().Number, 2);
    EXPECT_EQ(k.safe().IndexPass, 1);
    EXPECT_EQ(k.key("Btn2")->getComponent<Animator>()->stateName(), "Press") << "the button goes in";
    EXPECT_TRUE(k.s.find("Safe/Door/Keypad/Btn2/Beep")->activeSelf()) << "and beeps";
    EXPECT_FALSE(k.s.find("Safe/Door/Keypad/Btn7/Beep")->activeSelf());

    k.press("Enter"); // no digit in its name: the last one again
    EXPECT_EQ(k.safe().Number, 2);
    EXPECT_EQ(k.safe().IndexPass, 2);

    for (const char* b : {"Btn7", "Btn1", "Btn5"}) k.press(b);
    EXPECT_EQ(k.safe().IndexPass, 5);
    EXPECT_EQ(k.opened(), 0);
    k.press("Btn9");
    EXPECT_EQ(k.safe().IndexPass, 6);
    EXPECT_EQ(k.opened(), 1);
    k.s.seconds(1.5);
    float yaw = std::fmod(k.s.find("Safe/Door")->transform().localEulerAngles().y + 360.0f, 360.0f);
    EXPECT_NEAR(yaw, 260, 1) << "the door swung open, 100 degrees";
}

} // namespace
