/*
 * Places the door template in a small scene and fires its LevelPortal by direct calls, first
 * locked and then unlocked. Locked, it shows the hint and stores no level; unlocked, the same call
 * stores one and leads to another scene. The locked half has to come first, as the unlocked one
 * leaves the scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/flow/LevelPortal.h"
#include "tests/support/harness.h"

using namespace vorgo;
using vorgo::testing::Harness;
using Json = nlohmann::json;

namespace {

// The door template as a scene places it: target, spawn point, player, lock and hint
// are the scene's; the door sound and the volume it listens in come with it.
TEST(PortalDoorTemplate, ALockedDoorShowsItsHintAndAnOpenOneLeadsOn) {
    Harness h(Harness::ContentFolder{}, defaultContentDir());
    Json scene = {{"objects",
                   {{{"name", "GameManager"}, {"tag", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
                    {{"name", "Hint"}, {"active", false}},
                    {{"name", "FPSController"}, {"tag", "Player"}, {"components", {{{"type", "Inventory"}}}}},
                    {{"name", "Door"},
                     {"template", "templates/items/level_portal_door.json"},
                     {"components",
                      {{{"type", "LevelPortal"},
                        {"LevelManager", 3},
                        {"PortalIndex", 0},
                        {"Player", "FPSController"},
                        {"Locked", true},
                        {"Hint", "Hint"}}}}}}}};
    // Comparing with an empty list makes gtest print the errors themselves on failure.
    auto errors = h.rt->loadSceneJson(scene, "Shed and Area", 2);
    ASSERT_EQ(errors, std::vector<std::string>{});
    h.frames(1);
    auto* portal = h.world().findPath("Door")->getComponent<LevelPortal>();
    portal->Active = true;
    portal->DoSmthng();
    EXPECT_TRUE(h.world().findPath("Hint")->activeSelf());
    EXPECT_FALSE(h.store().hasKey("levelmanager"));

    portal->Locked = false;
    portal->DoSmthng();
    // Leaves time for the change of scene. portal belongs to the scene being left, so it is not
    // used after this.
    h.seconds(1.2);
    EXPECT_EQ(h.scene(), "House1Floor");
    EXPECT_EQ(h.store().getInt("levelmanager"), 2);
}

} // namespace
