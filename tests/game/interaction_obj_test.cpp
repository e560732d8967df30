// Interaction objects on a small scene: a press while the view trigger is in the volume
// plays the object's animation; a cutscene hides the rig and hands it back where its
// double ended; each works once; one arms another a second later; "Bandage (1)" cuts
// the bandage of the hurt hand when the scissors are held.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "game/items/Inventory.h"
#include "game/player/ForCamRotate.h"
#include "game/player/InteractionObj.h"
#include "tests/game/player_fixture.h"

namespace vorgo::testing {
namespace {

constexpr const char* kButton = "UI/InteractiveControls/ActionButton";

// A one-second animation: "Do" (or "Do1") walks the double to (3, 1, 2) facing east,
// its camera tilted 20 down, then "End" (or "End1").
Json controller() {
    Json walk = {{"length", 1},
                 {"tracks",
                  {{{"path", "ScenePlayer"}, {"property", "position"}, {"keys", {{0, {0, 1, 6}}, {1, {3, 1, 2}}}}},
                   {{"path", "ScenePlayer"}, {"property", "rotation"}, {"keys", {{0, {0, 0, 0}}, {1, {0, 90, 0}}}}},
                   {{"path", "ScenePlayer/Cam"}, {"property", "rotation"}, {"keys", {{0, {0, 0, 0}}, {1, {20, 0, 0}}}}}}}};
    auto to = [](const char* s, Json when) { return Json{{"to", s}, {"when", when}}; };
    return {{"parameters", {{"Do", "trigger"}, {"Do1", "trigger"}}},
            {"states",
             {{{"name", "Idle"},
               {"transitions", {to("Do", {{{"trigger", "Do"}}}), to("Do1", {{{"trigger", "Do1"}}})}}},
              {{"name", "Do"}, {"clip", walk}, {"transitions", {{{"to", "End"}, {"exitTime", 1}}}}},
              {{"name", "Do1"}, {"clip", walk}, {"transitions", {{{"to", "End1"}, {"exitTime", 1}}}}},
              {{"name", "End"}},
              {{"name", "End1"}}}}};
}

// A thing north of the rig (volume x -1..1, z 3..5 at eye height), with its settings.
Json thing(const std::string& name, Json settings, bool animated = true, Json extra = Json::object()) {
    Json comps = {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1.6, 4}}, {"size", {2, 1, 2}}},
                  with("InteractionObj", settings)};
    if (animated) comps.push_back({{"type", "Animator"}, {"controller", controller()}});
    Json o = object(name, {{"components", comps},
                           {"children", {object("ScenePlayer", {{"position", {0, 1, 6}}, {"children", {object("Cam")}}})}}});
    for (auto& [k, v] : extra.items()) o[k] = v;
    return o;
}

Json cutsceneSettings(const std::string& name) {
    return {{"UI", "UI"},
            {"PlayerCam", "FPSController/FirstPersonCharacter"},
            {"ScenePlayer", name + "/ScenePlayer"},
            {"ScenePlayerCam", name + "/ScenePlayer/Cam"},
            {"FlashLight", "FlashLight"}};
}

Json hint(const char* name) {
    return object(name, {{"active", false}, {"components", {{{"type", "Hints"}, {"HintTime", 5}}}}});
}

Json level(std::vector<Json> things) {
    Json player = rig({}, {0, 1, 2});
    player["rotation"] = {0, 180, 0}; // looking away
    Json view = object("PlayerView", {{"layer", 2},
                                      {"position", {0, 0, 1.1}},
                                      {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.5, 0.5, 1.4}}}}}});
    player["children"][0]["children"].push_back(view);
    player["components"].push_back(with("Inventory"));
    Json objects = {floorBox(), player, interactiveControls(), object("FlashLight"), hint("NoScissors"), hint("Healed")};
    for (auto& t : things) objects.push_back(t);
    return scene(objects);
}

struct Things : PlayerScene {
    explicit Things(std::initializer_list<Json> things) : PlayerScene(level(std::vector<Json>(things))) {}
    ForCamRotate& look() { return *player()->getComponent<ForCamRotate>(); }
    Inventory& inventory() { return *player()->getComponent<Inventory>(); }
    Animator* animator(const std::string& path) { return find(path)->getComponent<Animator>(); }
    InteractionObj* interaction(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->getComponent<InteractionObj>() : nullptr;
    }
    bool button() { return find(kButton)->activeSelf(); }
    void face(float heading) {
        player()->transform().setRotation(Quat::euler(0, heading, 0));
        look()._RotatingY = -heading;
        frames(3);
    }
    void click() {
        find(kButton)->getComponent<Button>()->click();
        frames(1);
    }
    void pressE() {
        input().keyDown("E");
        frame();
        input().keyUp("E");
        frame();
    }
    bool until(const std::function<bool()>& done, double limit = 3) {
        for (int i = 0; i < static_cast<int>(limit / Harness::kDt); ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST(InteractionObj, APressOutsideTheVolumeDoesNothingEvenWithE) {
    Things s{thing("Box", cutsceneSettings("Box"))};
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(2);
    EXPECT_FALSE(s.button()) << "hidden at start";
    s.pressE();
    s.find(kButton)->getComponent<Button>()->click();
    s.seconds(0.5);
    EXPECT_TRUE(s.animator("Box")->isInState("Idle"));
    EXPECT_TRUE(s.player()->activeSelf());

    s.face(0);
    EXPECT_TRUE(s.button()) << "the view trigger is in";
    s.face(180);
    EXPECT_FALSE(s.button()) << "and out again";
    EXPECT_FALSE(s.interaction("Box")->Active);
}

// With Cutscene the press hides the rig, the interface and the flashlight at once; at the
// end the rig stands where the double stopped, looks its way with its camera's tilt, and
// the look keeps that view. Then the object is spent: no more presses.
TEST(InteractionObj, ACutsceneHandsTheRigBackAtTheDoubleAndTheObjectWorksOnce) {
    Json settings = cutsceneSettings("Box");
    settings["Cutscene"] = true;
    settings["flashLight"] = true;
    Things s{thing("Box", settings)};
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.face(0);
    ASSERT_TRUE(s.button());
    s.click();
    EXPECT_FALSE(s.player()->activeSelf()) << "hidden at the press";
    EXPECT_FALSE(s.find("UI")->activeSelf());
    EXPECT_FALSE(s.find("FlashLight")->activeSelf());
    ASSERT_TRUE(s.until([&] { return s.player()->activeSelf(); })) << "handed back";
    GameObject* figure = s.find("Box/ScenePlayer");
    EXPECT_LT(distance(s.player()->transform().position(), figure->transform().position()), 1e-3f);
    EXPECT_NEAR(s.player()->transform().eulerAngles().y, 90, 0.1f);
    EXPECT_NEAR(s.look()._RotatingY, -90, 0.1f);
    EXPECT_NEAR(s.find("FPSController/FirstPersonCharacter")->transform().localEulerAngles().x, 20, 0.1f);
    EXPECT_TRUE(s.find("UI")->activeSelf());
    EXPECT_TRUE(s.find("FlashLight")->activeSelf()) << "the flashlight comes back";
    EXPECT_FALSE(s.button());
    s.frames(1);
    EXPECT_EQ(s.interaction("Box"), nullptr) << "removed once ended";
    EXPECT_TRUE(s.find("Box")->activeSelf()) << "the object itself stays";

    s.seconds(0.5);
    EXPECT_NEAR(s.player()->transform().eulerAngles().y, 90, 0.1f) << "the look keeps the view";
    s.player()->transform().setPosition({0, 1, 2});
    s.face(0);
    s.pressE();
    s.seconds(1.5);
    EXPECT_TRUE(s.player()->activeSelf()) << "spent: nothing plays again";
    EXPECT_TRUE(s.animator("Box")->isInState("End"));
}

// Without Cutscene the rig goes only once the controller plays "Do"; with no double to
// take over from it simply comes back where it stood.
TEST(InteractionObj, WithoutADoubleTheRigHiddenByThePlayingStateComesBackWhereItStood) {
    Things s{thing("Box", {{"UI", "UI"}})};
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.face(0);
    Vec3 stood = s.player()->transform().position();
    s.pressE();
    EXPECT_FALSE(s.player()->activeSelf()) << "the playing state hides the rig";
    ASSERT_TRUE(s.until([&] { return s.player()->activeSelf(); }));
    EXPECT_LT(distance(s.player()->transform().position(), stood), 0.05f);
    EXPECT_TRUE(s.find("UI")->activeSelf());
}

// A press shows OtherObj; its interaction, wanting to be armed, is armed a second later
// (not at once), and its own press then plays "Do1".
TEST(InteractionObj, ThePressArmsOtherObjOneSecondLaterWhichThenPlaysDo1) {
    Json first = cutsceneSettings("First");
    first["otherObj"] = true;
    first["OtherObj"] = "Second";
    Json second = cutsceneSettings("Second");
    second["needActivate"] = true;
    Things s{thing("First", first), thing("Second", second, true, {{"active", false}})};
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.face(0);
    s.pressE();
    ASSERT_TRUE(s.find("Second")->activeSelf()) << "shown by the press";
    InteractionObj* armed = s.interaction("Second");
    ASSERT_NE(armed, nullptr);
    s.seconds(0.8);
    EXPECT_FALSE(armed->Activate) << "not at once";
    s.seconds(0.4);
    EXPECT_TRUE(armed->Activate);

    ASSERT_TRUE(s.until([&] { return s.player()->activeSelf(); }));
    s.frames(2);
    s.player()->transform().setPosition({0, 1, 2});
    s.face(180);
    s.face(0);
    s.pressE();
    s.frames(2);
    EXPECT_TRUE(s.animator("Second")->isInState("Do1")) << "armed: the other branch";
}

// The bandage of the hurt hand: without the garden scissors the press shows Hint[0] and
// leaves it; with them the hand heals, the inventory and "BandageCutted" are stored, the
// cut bandage shows and "Bandage (1)" is gone.
TEST(InteractionObj, TheBandageIsCutOnlyWithTheScissorsAndTheHandHeals) {
    for (bool scissors : {false, true}) {
        SCOPED_TRACE(scissors ? "with the scissors" : "without them");
        Json cut = object("Bandage (2)", {{"active", false}});
        Json whole = thing("Bandage (1)", {{"Hint", {"NoScissors", "Healed"}}}, false);
        Things s{object("Bandage", {{"children", {whole, cut}}})};
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.inventory().DamagedHand = 1;
        s.inventory().GardenScissors = scissors ? 1 : 0;
        s.face(0);
        ASSERT_TRUE(s.button());
        s.click();
        s.frames(1);
        Store& store = s.h.store();
        if (!scissors) {
            EXPECT_TRUE(s.find("NoScissors")->activeSelf());
            EXPECT_NE(s.find("Bandage/Bandage (1)"), nullptr);
            EXPECT_EQ(s.inventory().DamagedHand, 1);
            EXPECT_FALSE(store.hasKey("BandageCutted"));
            s.seconds(5.2);
            EXPECT_FALSE(s.find("NoScissors")->activeSelf()) << "a timed hint";
            continue;
        }
        EXPECT_EQ(s.find("Bandage/Bandage (1)"), nullptr) << "gone";
        EXPECT_TRUE(s.find("Bandage/Bandage (2)")->activeSelf());
        EXPECT_EQ(s.inventory().DamagedHand, 0);
        EXPECT_EQ(store.getInt("DamagedHand"), 0);
        EXPECT_EQ(store.getInt("GardenScissors"), 1) << "the whole inventory is saved";
        EXPECT_EQ(store.getInt("BandageCutted"), 1);
        EXPECT_TRUE(s.find("Healed")->activeSelf());
        EXPECT_FALSE(s.find("NoScissors")->activeSelf());
        EXPECT_FALSE(s.button());
    }
}

TEST(InteractionObj, HurtArmMarksTheHandAndSavesTheInventory) {
    Things s{thing("Glass", {})};
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(1);
    s.inventory().CrowBar = 1;
    s.interaction("Glass")->HurtArm();
    EXPECT_EQ(s.inventory().DamagedHand, 1);
    EXPECT_EQ(s.h.store().getInt("DamagedHand"), 1);
    EXPECT_EQ(s.h.store().getInt("CrowBar"), 1);
}

} // namespace
} // namespace vorgo::testing
