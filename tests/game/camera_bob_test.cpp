/*
 * Measures the camera's bob from outside: a rig with known bob ranges is put on a floor, frames
 * are stepped, and the camera's local position is compared with those ranges. Landing and walking
 * are tested apart, because both move the camera's height. A last test checks that a wrong key
 * inside the nested bob settings is reported at load.
 */
#include <gtest/gtest.h>

#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json bobRig() {
    return rig({{"m_HeadBob", {{"HorizontalBobRange", 0.05}, {"VerticalBobRange", 0.1}}},
                {"m_JumpBob", {{"BobDuration", 0.1}, {"BobAmount", 0.2}}}});
}

// No jump is pressed: the rig's first settling on the floor is the landing. The dip must pass half
// of BobAmount without exceeding it.
TEST(CameraBob, LandingDipsTheCameraOnceAndBringsItBackToRest) {
    PlayerScene s(scene({floorBox(), bobRig()}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    GameObject* camera = s.find("FPSController/FirstPersonCharacter/Camera");
    float lowest = 0;
    for (int i = 0; i < 30; ++i) {
        s.frame();
        lowest = std::min(lowest, camera->transform().localPosition().y);
    }
    EXPECT_LT(lowest, -0.1f);
    EXPECT_GE(lowest, -0.2f - 1e-4f);
    EXPECT_FLOAT_EQ(s.controller()->m_JumpBob.Offset(), 0);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 0);
}

TEST(CameraBob, WalkingSwaysAndDipsWithinTheRangesAndStandingStillRestsTheHeight) {
    PlayerScene s(scene({floorBox(), bobRig()}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    GameObject* camera = s.find("FPSController/FirstPersonCharacter/Camera");
    // Lets the landing dip finish first; at up to 0.2 it would break the walking limit of 0.1.
    s.seconds(0.5);
    s.input().setAxis("Vertical", 1);
    Vec3 lo{}, hi{};
    for (int i = 0; i < 120; ++i) {
        s.frame();
        Vec3 p = camera->transform().localPosition();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
    EXPECT_LT(lo.x, -0.04f);
    EXPECT_GT(hi.x, 0.04f);
    EXPECT_LE(std::max(-lo.x, hi.x), 0.05f + 1e-4f);
    EXPECT_LT(lo.y, -0.08f);
    EXPECT_GE(lo.y, -0.1f - 1e-4f);
    EXPECT_LE(hi.y, 1e-4f);
    s.input().setAxis("Vertical", 0);
    s.seconds(0.3);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 0);
}

TEST(CameraBob, AMisspeltUtilitySettingIsReportedAtLoad) {
    PlayerScene s(scene({floorBox(), rig({{"m_HeadBob", {{"VerticalBobRang", 0.1}}}})}));
    ASSERT_FALSE(s.errors.empty());
    EXPECT_NE(s.errors.front().find("VerticalBobRang"), std::string::npos) << s.errors.front();
}

} // namespace
