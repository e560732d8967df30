// Action objects on small scenes: worked by the look-at ray's press, a box opens and
// closes with its contents' colliders, a bolted panel waits for its bolts, a dig spot
// leaves the ray, a swap trades two objects, and in the menu nothing is driven.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/ui/button.h"
#include "game/player/ActionObject.h"
#include "game/player/ForCamRotate.h"
#include "game/player/PlayerViewRay.h"
#include "tests/game/player_fixture.h"

namespace vorgo::testing {
namespace {

// A controller with the flag "Open" and the trigger "Do" that reports what it was told.
Json lid() {
    return {{"parameters", {{"Open", "bool"}, {"Do", "trigger"}}},
            {"states",
             {{{"name", "Shut"}, {"transitions", {{{"to", "Opened"}, {"when", {{{"trigger", "Do"}}}}}}}},
              {{"name", "Opened"}, {"transitions", {{{"to", "Shut"}, {"when", {{{"bool", "Open"}, {"is", false}}}}}}}}}}};
}

// A solid thing 1.5 m ahead of the rig's eye, tagged for the ray; its settings given.
Json thing(const std::string& name, Json settings, Json children = Json::array()) {
    Json o = box(name, "ActionObject", {0, 1.6f, 1.5f}, {0.6f, 0.6f, 0.6f},
                 {with("ActionObject", settings), {{"type", "Animator"}, {"controller", lid()}}});
    o["children"] = children;
    return o;
}

// Something kept inside: a pickup's volume, off while shut.
Json inside(const std::string& name) {
    return object(name, {{"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"enabled", false}}}}});
}

using Things = std::vector<Json>;

Json level(Things things) {
    Json r = rig();
    r["components"].push_back({{"type", "PlayerViewRay"}, {"Ray", "FPSController/FirstPersonCharacter"}});
    Json objects = {floorBox(), interactiveControls(), r};
    for (auto& t : things) objects.push_back(t);
    return scene(objects);
}

struct Actions {
    explicit Actions(Things things, const std::string& sceneName = "Level")
        : h({{sceneName, level(std::move(things))}}) {
        errors = h.load(0);
        h.frames(2);
    }
    GameObject* find(const std::string& path) { return h.world().findPath(path); }
    ActionObject& action(const std::string& path) { return *find(path)->getComponent<ActionObject>(); }
    Animator& animator(const std::string& path) { return *find(path)->getComponent<Animator>(); }
    bool colliderOn(const std::string& path) { return find(path)->getComponent<Collider>()->enabled(); }
    bool button() { return find("UI/InteractiveControls/ActionButton")->activeSelf(); }
    // The player's press on what the ray rests on.
    void press() {
        h.press("E");
        h.frames(1);
    }
    Harness h;
    std::vector<std::string> errors;
};

TEST(ActionObject, ABoxOpensAndClosesWithTheRayAndWhatIsInsideIsReachableOnlyWhileOpen) {
    Actions s(Things{thing("Box", {{"Box", true}, {"LinkObject", "Contents"}}), inside("Contents")});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ActionObject& box = s.action("Box");
    ASSERT_TRUE(s.button()) << "the ray offers the button";
    s.press();
    EXPECT_TRUE(box.Open);
    EXPECT_TRUE(s.animator("Box").GetBool("Open"));
    EXPECT_EQ(s.animator("Box").stateName(), "Opened") << "\"Do\" fired";
    EXPECT_TRUE(s.colliderOn("Contents"));
    s.press();
    EXPECT_FALSE(box.Open);
    EXPECT_FALSE(s.animator("Box").GetBool("Open"));
    EXPECT_FALSE(s.colliderOn("Contents")) << "unreachable again";
    EXPECT_TRUE(s.find("Box")->compareTag("ActionObject")) << "only the attic's toolbox leaves the ray";
}

TEST(ActionObject, TheAtticsToolboxLeavesTheRaysTableOnceOpened) {
    Actions s(Things{thing("ToolboxDinamic", {{"Box", true}, {"LinkObject", "Contents"}}), inside("Contents")});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.press();
    EXPECT_TRUE(s.find("ToolboxDinamic")->compareTag("Untagged"));
    EXPECT_TRUE(s.colliderOn("Contents"));
    s.press();
    EXPECT_TRUE(s.action("ToolboxDinamic").Open) << "the ray no longer offers it: it stays open";
}

// A panel held by two bolts ignores presses until both are out; it then opens onto what
// it covers and, its own box gone, cannot be closed by the button.
TEST(ActionObject, ABoltedPanelOpensOnlyOnceItsBoltsAreOutAndThenStaysOpen) {
    auto bolt = [](const char* name) {
        return object(name, {{"components", {with("ActionObject", {{"LinkObject", "Panel"}})}}});
    };
    Actions s(Things{thing("Panel", {{"ScrewedObject", true}, {"bolt", 2}, {"LinkObject", "Behind"}}), inside("Behind"),
                     bolt("Bolt0"), bolt("Bolt1")});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ActionObject& panel = s.action("Panel");
    s.press();
    EXPECT_FALSE(panel.Open) << "two bolts hold it";
    s.action("Bolt0").ScrewBolt();
    EXPECT_FALSE(s.find("Bolt0")->activeSelf()) << "the bolt is out";
    EXPECT_EQ(panel.bolt, 1);
    s.press();
    EXPECT_FALSE(panel.Open) << "one still holds it";
    s.action("Bolt1").ScrewBolt();
    s.press();
    EXPECT_TRUE(panel.Open);
    EXPECT_TRUE(s.animator("Panel").GetBool("Open"));
    EXPECT_TRUE(s.colliderOn("Behind"));
    EXPECT_FALSE(s.colliderOn("Panel")) << "out of the ray's way";
    s.h.frames(2);
    EXPECT_FALSE(s.button());
    s.press();
    EXPECT_TRUE(panel.Open) << "the button cannot close it";
}

TEST(ActionObject, OnePressOpensTheBoxStartsTheCutsceneDigsSwapsAndSoundsInOrder) {
    Json settings = {{"Box", true}, {"Cutscene", true}, {"LinkObject", "Scene"}, {"DigObject", true},
                     {"Swap", true}, {"SwapedObjcts", {"Before", "After"}}, {"ActionSoundEnd", "Sound"}};
    Actions s(Things{thing("Chest", settings), object("Scene", {{"active", false}}), object("Before"),
               object("After", {{"active", false}}), object("Sound", {{"active", false}})});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.press();
    EXPECT_TRUE(s.action("Chest").Open);
    EXPECT_TRUE(s.find("Scene")->activeSelf()) << "the cutscene object starts in the same press";
    EXPECT_FALSE(s.colliderOn("Chest")) << "dug: the ray no longer meets it";
    EXPECT_FALSE(s.find("Before")->activeSelf());
    EXPECT_TRUE(s.find("After")->activeSelf());
    EXPECT_TRUE(s.find("Sound")->activeSelf());
    s.h.frames(2);
    EXPECT_FALSE(s.button());
}

// Worked with a tool, a thing is not worked by the button; the wall of the dungeon asks
// its cutscene, which this build may lack, and the press still ends well.
TEST(ActionObject, AThingWorkedWithAToolIgnoresTheButtonAndTheDungeonWallWithoutItsCutsceneIsSafe) {
    Actions tool(Things{thing("Crate", {{"Box", true}, {"ByTool", true}})});
    ASSERT_TRUE(tool.errors.empty()) << tool.errors.front();
    ASSERT_TRUE(tool.button());
    tool.press();
    EXPECT_FALSE(tool.action("Crate").Open);

    Actions wall(Things{thing("WallBreak3", {{"LinkObject", "Dungeon"}, {"ActionSoundEnd", "Crash"}}), object("Dungeon"),
                  object("Crash", {{"active", false}})});
    ASSERT_TRUE(wall.errors.empty()) << wall.errors.front();
    wall.press();
    EXPECT_TRUE(wall.find("Crash")->activeSelf());
}

TEST(ActionObject, InTheMenuNoControllerIsTaken) {
    Actions s(Things{thing("Box", {{"Box", true}})}, "Menu");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    EXPECT_EQ(s.action("Box").m_Animator.get(), nullptr);
    s.press();
    EXPECT_FALSE(s.animator("Box").GetBool("Open")) << "inert in the menu";
}

} // namespace
} // namespace vorgo::testing
