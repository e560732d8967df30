// The log pile: planks that go, logs let go to roll with their push, their constant force
// stopped after 4 s, the rumble removed after 12 s, and the crate in their way broken.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/items/Logs.h"
#include "tests/game/story_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Held on a flat floor, facing +x (turned 90); their constant force pushes along +x too.
Json log(const std::string& name, float z) {
    // Being kinematic keeps the logs still under their constant force until the pile lets them go.
    // The floor's top is at y = 0, so a log of radius 0.2 centred at 0.25 starts 0.05 above it.
    return obj(name, {{"tag", "Log"},
                      {"position", {0, 0.25, z}},
                      {"components",
                       {with("CapsuleCollider", {{"radius", 0.2}, {"height", 1.2}, {"direction", 2}}),
                        with("Rigidbody", {{"mass", 10}, {"isKinematic", true}}),
                        with("ConstantForce", {{"force", {40, 0, 0}}})}}});
}

Json pileScene() {
    // The crate's trigger is 3 wide in z, from -1.5 to 1.5, which covers the paths of both logs at
    // -0.5 and 0.5. The one aside spans 7.6 to 8.4 and stays out of reach.
    return storyScene({
        obj("Floor", {{"position", {0, -0.5, 0}}, {"components", {with("BoxCollider", {{"size", {60, 1, 60}}})}}}),
        obj("Pile", {{"position", {0, 0, 0}},
                     {"rotation", {0, 90, 0}},
                     {"components",
                      {with("Logs", {{"ActionButton", "UI/InteractiveControls/ActionButton"},
                                     {"Planks", "Planks"},
                                     {"Woods", {"Log0", "Log1"}},
                                     {"LogSound", "templates/rumble.json"},
                                     {"PushForce", 30}}),
                       with("BoxCollider", {{"isTrigger", true}})}}}),
        obj("Planks", {{"position", {0.5, 0.4, 0}}}),
        log("Log0", -0.5f),
        log("Log1", 0.5f),
        // In the logs' way, and one beside it that they never reach.
        obj("Crate", {{"position", {6, 0.4, 0}},
                      {"components", {with("CrackedBoxes", {{"BoxDebris", "templates/pieces.json"}}),
                                      with("BoxCollider", {{"isTrigger", true}, {"size", {0.8, 0.8, 3}}})}}}),
        obj("Aside", {{"position", {6, 0.4, 8}},
                      {"components", {with("CrackedBoxes", {{"BoxDebris", "templates/pieces.json"}}),
                                      with("BoxCollider", {{"isTrigger", true}, {"size", {0.8, 0.8, 0.8}}})}}}),
    });
}

// Each test builds its own pile, already loaded and one frame old. The templates are written
// before the load, and their names, "Rumble" and "Pieces", are what the tests search for.
struct Pile : Story {
    Pile() : Story({{"Shed and Area", pileScene()}}) {
        content.write("templates/rumble.json", R"({"name": "Rumble"})");
        content.write("templates/pieces.json", R"({"name": "Pieces"})");
        mustLoad(0);
        frames(1);
    }
    Rigidbody& body(const char* name) { return *at(name)->getComponent<Rigidbody>(); }
    ConstantForce& force(const char* name) { return *at(name)->getComponent<ConstantForce>(); }
    // Looks at root objects only, so a copy spawned under a parent would not be counted.
    int count(const char* name) {
        int n = 0;
        for (GameObject* r : world().roots()) n += r->name() == name ? 1 : 0;
        return n;
    }
};

TEST(Logs, OutsideItsVolumeAPressDoesNothing) {
    Pile h;
    h.press("E");
    // Longer than the half second before the push, so a delayed effect would have had time to
    // start.
    h.seconds(1);
    EXPECT_TRUE(h.shown("Planks"));
    EXPECT_TRUE(h.body("Log0").isKinematic);
    EXPECT_EQ(h.count("Rumble"), 0);
}

// The waits add up from the click: 0.45 and 0.55 s lie around the push, 3.85 and 4.05 s around the
// end of the constant force, and 11.9 and 12.1 s around the end of the rumble. Changing one wait
// shifts all the later checks.
TEST(Logs, UsingItRemovesThePlanksAndTheLogsRollWithTheirPushIntoTheCrate) {
    Pile h;
    h.enter("Pile");
    EXPECT_TRUE(h.shown("UI/InteractiveControls/ActionButton"));
    h.click();
    EXPECT_FALSE(h.shown("UI/InteractiveControls/ActionButton"));
    EXPECT_FALSE(h.shown("Planks"));
    EXPECT_FALSE(h.body("Log0").isKinematic);
    EXPECT_FALSE(h.body("Log1").isKinematic);
    GameObject* rumble = h.world().find("Rumble");
    ASSERT_NE(rumble, nullptr);
    EXPECT_EQ(rumble->transform().position(), h.at("Pile")->transform().position());

    // Before the push only the constant force moves them; the push (3 m/s, some of it
    // going into the roll) adds to it at once.
    h.seconds(0.45);
    const float before = h.body("Log0").velocity.x;
    EXPECT_GT(before, 0.5f);
    h.seconds(0.1);
    // The push is 30 on a mass of 10, thus 3 m/s. Only half of that is asked for, as part of it
    // goes into the roll.
    EXPECT_GT(h.body("Log0").velocity.x, before + 1.5f);
    EXPECT_NEAR(h.body("Log0").velocity.z, 0, 0.3f) << "pushed along the pile's facing";

    h.seconds(3.3);
    EXPECT_TRUE(h.force("Log1").enabled());
    h.seconds(0.2);
    EXPECT_FALSE(h.force("Log0").enabled());
    EXPECT_FALSE(h.force("Log1").enabled());
    EXPECT_EQ(h.at("Crate"), nullptr) << "the rolling logs broke it";
    // Two logs come at the crate, yet it must leave its pieces only once.
    EXPECT_EQ(h.count("Pieces"), 1);
    EXPECT_NE(h.at("Aside"), nullptr);

    h.seconds(12 - 4.05 - 0.1);
    EXPECT_NE(h.world().find("Rumble"), nullptr);
    h.seconds(0.2);
    EXPECT_EQ(h.world().find("Rumble"), nullptr) << "gone 12 s after it started";
}

// The first rumble lasts 12 s, so a second press after 1 s has to leave two of them side by side.
TEST(Logs, ASecondPressInTheVolumeDoesItAllAgain) {
    Pile h;
    h.enter("Pile");
    h.press("E");
    h.seconds(1);
    // Taken a second after the first press, so the first push is already in this speed and only a
    // further one can explain the jump checked below.
    const float once = h.body("Log0").velocity.x;
    h.press("E");
    EXPECT_EQ(h.count("Rumble"), 2);
    h.seconds(0.6);
    EXPECT_GT(h.body("Log0").velocity.x, once + 2) << "pushed again half a second later";
}

} // namespace
