// The river of the shed's grounds as it ships: its current carries what floats, and a
// player who falls in goes under, then is back on the bank with a clear view.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/player/ForCamRotate.h"
#include "game/world/SwimmingObject.h"
#include "tests/support/harness.h"

namespace vorgo::testing {
namespace {

struct Area : Harness {
    Area() : Harness(ContentFolder{}, defaultContentDir()) {
        int index = rt->scenes().indexOf("Shed and Area");
        EXPECT_GE(index, 0);
        store().setInt("WakeUpScene", 1); // a later visit: no wake-up, the player free at once
        mustLoad(index);
        // Vorgo roams near the river; he is not what this is about.
        if (GameObject* vorgo = world().findWithTag("Enemy")) vorgo->setActive(false);
        frames(1);
    }
    GameObject* at(const std::string& path) { return world().findPath(path); }
    // The river runs south-west; its downstream direction.
    Vec3 downstream() { return at("River/Current")->transform().forward(); }
};

TEST(AreaRiver, TheCurrentCarriesAFloatingCrateDownstream) {
    Area area;
    GameObject* crate = area.at("RiverDrift/DriftCrate0");
    ASSERT_NE(crate, nullptr);
    const Vec3 from = crate->transform().position();
    const float surface = area.at("River/Current")->transform().position().y;
    area.seconds(8);
    const Vec3 to = crate->transform().position();
    const Vec3 d = to - from, down = area.downstream();
    EXPECT_GT(d.x * down.x + d.z * down.z, 2) << "carried along";
    EXPECT_NEAR(to.y, surface - 0.07f, 0.05f) << "afloat";
    EXPECT_TRUE(crate->getComponent<SwimmingObject>()->underWater);
}

TEST(AreaRiver, APlayerWhoFallsInGoesUnderAndIsBackOnTheBankWithAClearView) {
    Area area;
    GameObject* bank = area.at("RiverCheckpoints/NearBank1");
    ASSERT_NE(bank, nullptr);
    GameObject* player = area.world().findWithTag("Player");
    auto* fog = player->findChild("FirstPersonCharacter/MainCamera")->getComponent<ScreenFog>();
    player->transform().setPosition(bank->transform().position() + Vec3{0, 1, 0});
    area.frames(10);
    ASSERT_FALSE(fog->enabled());

    // Into the middle of the river, downstream of the bridge and of all that floats.
    Vec3 water = area.at("River/Current")->transform().position() + area.downstream() * 5;
    player->transform().setPosition({water.x, 1, water.z});
    bool fogged = false;
    for (int i = 0; i < 40; ++i) {
        area.frames(1);
        fogged = fogged || fog->enabled();
    }
    EXPECT_TRUE(fogged) << "the camera went under";
    area.seconds(2);
    Vec3 p = player->transform().position(), b = bank->transform().position();
    EXPECT_LT(Vec3(p.x - b.x, 0, p.z - b.z).length(), 0.3f) << "back at the bank";
    EXPECT_GT(p.y, 0.5f);
    EXPECT_FALSE(fog->enabled());
}

} // namespace
} // namespace vorgo::testing
