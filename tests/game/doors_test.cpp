// Doors and wardrobes: the player's use, locks and hints, the special kinds, Vorgo
// passing through, and hiding from him in a wardrobe.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "game/antagonist/HideTrigger.h"
#include "game/props/Doors.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json doorController() {
    // Closed is the state before any use and Close the one after a closing, so a test can tell a
    // door that was never opened from one that was shut again. Each state takes only the trigger
    // that leads to the other side.
    return {{"parameters", {{"Open", "trigger"}, {"Close", "trigger"}}},
            {"default", "Closed"},
            {"states",
             {{{"name", "Closed"}, {"transitions", {{{"to", "Open"}, {"when", {{{"trigger", "Open"}}}}}}}},
              {{"name", "Open"}, {"transitions", {{{"to", "Close"}, {"when", {{{"trigger", "Close"}}}}}}}},
              {{"name", "Close"}, {"transitions", {{{"to", "Open"}, {"when", {{{"trigger", "Open"}}}}}}}}}}};
}

// A door across the corridor at z = 5: its leaf (solid) and the volume around it.
Json door(const std::string& name, Json settings, Vec3 at = {0, 0, 5}) {
    // The leaf's collider starts disabled; a player's opening switches it on and his closing
    // switches it off again. The volume is a trigger 3 deep, so for a door at z = 5 it reaches
    // from 3.5 to 6.5.
    return {{"name", name},
            {"position", v3(at)},
            {"layer", 2},
            {"components",
             {component("Doors", settings), component("Animator", {{"controller", doorController()}}),
              component("BoxCollider", {{"size", {1.5, 2, 0.1}}, {"center", {0, 1, 0}}, {"enabled", false}}),
              component("BoxCollider", {{"isTrigger", true}, {"size", {3, 2, 3}}, {"center", {0, 1, 0}}})}}};
}

Json named(const std::string& name, Json extra = Json::object()) {
    Json o = {{"name", name}};
    o.update(extra);
    return o;
}

Json doorScene(Json doors, Json extra = Json::array()) {
    Json rig = playerRig({0, 0, -12});
    // This replaces whatever children the rig had. PlayerView, in the same layer as the doors, is
    // the object whose touch counts as the player looking at a door.
    rig["children"] = Json::array({named("PlayerView", {{"layer", 2}})});
    Json button = named("ActionButton", {{"components", Json::array({component("Button")})}});
    Json panel = named("InteractiveControls", {{"children", Json::array({button})}});
    Json objects =
        Json::array({floorBlock(), gameManager(), rig, named("UI", {{"children", Json::array({panel})}}),
                     music("LevelMusic", true), music("ChaseMusic", false), waypoint("W0", {0, 0, -8}),
                     waypoint("W1", {0, 0, 12}), named("Hint")});
    objects.push_back(
        named("Comment",
              {{"active", false}, {"components", Json::array({component("Hints", {{"HintTime", 2}})})}}));
    // The volume stands at (10, 0, 10), where the hiding tests also put their wardrobe. The
    // wardrobe finds it through its HideTrigger setting.
    objects.push_back(
        named("Hide", {{"position", {10, 0, 10}},
                       {"layer", 2},
                       {"components", Json::array({component("BoxCollider", {{"isTrigger", true}}),
                                                   component("HideTrigger")})}}));
    objects.push_back(named("Replacement", {{"active", false}}));
    objects.push_back(named("ClosetTrigger"));
    for (auto& d : doors)
        objects.push_back(d);
    for (auto& o : extra)
        objects.push_back(o);
    // Vorgo walks from one end of the corridor to the other: W1 is his first target.
    objects.push_back(antagonist(vorgoBrain({"W0", "W1"}), {0, 0, -6}));
    return scene(objects);
}

// Two levels, the second without doors, so that a door ending the first level has somewhere to
// lead. One frame has run before a test begins.
struct DoorWorld : VorgoWorld {
    explicit DoorWorld(Json doors, Json extra = Json::array())
        : VorgoWorld({{"House1Floor", doorScene(doors, extra)}, {"House2Floor", doorScene(Json::array())}}) {
        mustLoad(0);
        frames(1);
    }
    Doors& door(const std::string& name) { return *at(name)->getComponent<Doors>(); }
    std::string state(const std::string& name) { return at(name)->getComponent<Animator>()->stateName(); }
    bool leafOn(const std::string& name) {
        // The volume is a box collider too, so the leaf is picked out as the one that is not a
        // trigger. An object without a leaf counts as off.
        for (auto* b : at(name)->getComponents<BoxCollider>())
            if (!b->isTrigger) return b->enabled();
        return false;
    }
    // The player looks at the door and presses the action button.
    void use(const std::string& name) {
        // The press goes through the button itself and not straight to the door, so it also tests
        // that looking at the door connects the two.
        touch(name, "FPSController/PlayerView");
        at("UI/InteractiveControls/ActionButton")->getComponent<Button>()->click();
    }
    // Keeps Vorgo from walking on, so that he can't open or close a door while a test looks at the
    // player's own use.
    void stopVorgo() { brain().agent->isStopped = true; }
};

TEST(DoorsVorgo, HeOpensADoorOnHisWayAndClosesItBehindHimButNotAWardrobe) {
    struct Case {
        const char* name;
        Json settings;
        bool opened, closedAfter;
    };
    // He opens a wardrobe like a door but leaves it open behind him. A locked door he neither
    // opens nor is held up by, since he still has to reach W1.
    const Case cases[] = {
        {"door", Json::object(), true, true},
        {"wardrobe", {{"Drobe", true}}, true, false},
        {"locked door", {{"Locked", true}, {"Hint", "Hint"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoorWorld h(Json::array({door("Door", c.settings)}));
        bool wasOpen = false;
        // He walks from z = -6 to W1 at z = 12 through the door's volume at z = 5.
        for (int i = 0; i < 60 * 12 && h.shown("W1"); ++i) {
            h.frames(1);
            // The door is sampled every frame, because by the time he arrives he has closed it
            // again and its final state would not show that it was ever open.
            wasOpen = wasOpen || h.door("Door").Open;
        }
        // A waypoint is hidden once he reaches it. If W1 still shows after 12 s, the checks below
        // would say nothing about doors, so the test ends here.
        ASSERT_FALSE(h.shown("W1")) << "he did not get there";
        EXPECT_EQ(wasOpen, c.opened);
        EXPECT_EQ(h.door("Door").Open, c.opened && !c.closedAfter);
        EXPECT_EQ(h.state("Door"), !c.opened ? "Closed" : c.closedAfter ? "Close" : "Open");
        EXPECT_FALSE(h.leafOn("Door")); // his passing touches no collider
        EXPECT_EQ(h.player()->tag(), "Player");
    }
}

TEST(DoorsHiding, ClosingAWardrobeOnThePlayerHidesHimAndEndsTheChase) {
    struct Case {
        const char* name;
        bool inside;
    };
    for (Case c : {Case{"inside the hide volume", true}, Case{"outside it", false}}) {
        SCOPED_TRACE(c.name);
        DoorWorld h(Json::array({door("Wardrobe", {{"Drobe", true}, {"HideTrigger", "Hide"}}, {10, 0, 10})}));
        h.stopVorgo();
        // The alarm sets off the chase: after a frame Stop is set and the player is his target.
        // Hiding has to undo both.
        h.brain().Alarm = true;
        h.frames(1);
        ASSERT_TRUE(h.brain().Stop);
        h.use("Wardrobe"); // open
        EXPECT_TRUE(h.door("Wardrobe").Open);
        if (c.inside) h.touch("Hide", "FPSController");
        h.use("Wardrobe"); // and close it again
        EXPECT_FALSE(h.door("Wardrobe").Open);
        EXPECT_FALSE(h.leafOn("Wardrobe"));
        // Losing the Player tag is what being hidden means here. Closing the wardrobe from outside
        // leaves the tag, the chase and the target as they were.
        EXPECT_EQ(h.player()->tag(), c.inside ? "Untagged" : "Player");
        EXPECT_EQ(h.brain().Stop, !c.inside);
        EXPECT_EQ(h.targetName() == "FPSController", !c.inside);
    }
}

TEST(DoorsHiding, OpeningAnyDoorMakesTheHiddenPlayerFindableAgain) {
    DoorWorld h(Json::array({door("Wardrobe", {{"Drobe", true}, {"HideTrigger", "Hide"}}, {10, 0, 10}),
                             door("Door", Json::object(), {-10, 0, 10})}));
    h.stopVorgo();
    h.use("Wardrobe");
    h.touch("Hide", "FPSController");
    h.use("Wardrobe");
    ASSERT_EQ(h.player()->tag(), "Untagged");
    // Leaving the volume while hidden does not count: Drobed stays.
    h.untouch("Hide", "FPSController");
    EXPECT_TRUE(h.at("Hide")->getComponent<HideTrigger>()->Drobed);
    // The view leaves the wardrobe first, so that the next press is meant for the door alone and
    // doesn't open the wardrobe as well.
    h.untouch("Wardrobe", "FPSController/PlayerView");
    h.use("Door");
    EXPECT_EQ(h.player()->tag(), "Player");
    EXPECT_TRUE(h.leafOn("Door"));
}

TEST(DoorsUse, WhatAPressDoesByKindOfDoor) {
    struct Case {
        const char* name;
        Json settings;
        bool opens;
        bool findable; // the press makes the hidden player findable
    };
    // A key opens a locked door, but that opening neither makes the player findable nor shows the
    // comment. A level door doesn't open here, whether it is locked or not.
    const Case cases[] = {
        {"unlocked", Json::object(), true, true},
        {"locked, key picked", {{"Locked", true}, {"pickedKey", true}, {"Hint", "Hint"}}, true, false},
        {"locked, no key", {{"Locked", true}, {"Hint", "Hint"}}, false, false},
        {"unlocked level door", {{"LevelDoor", true}}, false, false},
        {"locked level door, key picked",
         {{"LevelDoor", true}, {"Locked", true}, {"pickedKey", true}},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json s = c.settings;
        s["OpenComment"] = "Comment";
        DoorWorld h(Json::array({door("Door", s)}));
        h.stopVorgo();
        // The tag is taken away by hand to stand for a hidden player, so that no wardrobe is
        // needed and any return of the tag comes from the press.
        h.player()->setTag("Untagged");
        h.use("Door");
        h.frames(1);
        EXPECT_EQ(h.door("Door").Open, c.opens);
        EXPECT_EQ(h.state("Door"), c.opens ? "Open" : "Closed");
        EXPECT_EQ(h.player()->tag(), c.findable ? "Player" : "Untagged");
        EXPECT_EQ(h.shown("Comment"), c.findable); // only an unlocked door's opening comments
        // A door that has opened must close with the next press, and then its state is Close and
        // not the Closed it started in.
        if (c.opens) {
            h.use("Door");
            h.frames(1);
            EXPECT_FALSE(h.door("Door").Open);
            EXPECT_EQ(h.state("Door"), "Close");
        }
    }
}

TEST(DoorsUse, ALockedDoorShowsItsHintForHintTimeFromTheFirstPress) {
    DoorWorld h(Json::array({door("Door", {{"Locked", true}, {"Hint", "Hint"}, {"HintTime", 5}})}));
    EXPECT_FALSE(h.shown("Hint")); // hidden before the first frame
    h.use("Door");
    EXPECT_TRUE(h.shown("Hint"));
    // The second press at 3 s must not prolong the hint: it still shows at 4.9 s and is gone at
    // 5.1 s, counted from the first press.
    h.seconds(3);
    h.use("Door");
    h.seconds(1.9);
    EXPECT_TRUE(h.shown("Hint"));
    h.seconds(0.2);
    EXPECT_FALSE(h.shown("Hint")); // 5 s after the first press
    // Nothing happens unless the player looks at it.
    h.untouch("Door", "FPSController/PlayerView");
    h.door("Door").DoSmthng();
    EXPECT_FALSE(h.shown("Hint"));
}

TEST(DoorsUse, DeactivateUseTakesTheDoorOutOfUse) {
    DoorWorld h(Json::array({door("Door", Json::object())}));
    h.stopVorgo();
    h.use("Door");
    ASSERT_TRUE(h.leafOn("Door"));
    // The view is put on the door once more so that the button shows again before DeactivateUse,
    // which then has to hide it.
    h.touch("Door", "FPSController/PlayerView");
    ASSERT_TRUE(h.shown("UI/InteractiveControls/ActionButton"));
    h.door("Door").DeactivateUse();
    EXPECT_FALSE(h.door("Door").Active);
    EXPECT_FALSE(h.shown("UI/InteractiveControls/ActionButton"));
    EXPECT_FALSE(h.leafOn("Door"));
}

TEST(DoorsUse, ASceneWithoutTheActionButtonIsSurvived) {
    Json s = doorScene(Json::array({door("Door", Json::object())}));
    // With the button taken out there is nothing to click, so the test calls DoSmthng itself.
    // Looking, looking away and taking the door out of use must each cope with the missing button.
    for (auto& o : s["objects"])
        if (o["name"] == "UI") o["children"] = Json::array();
    VorgoWorld h({{"House1Floor", s}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.touch("Door", "FPSController/PlayerView");
    h.at("Door")->getComponent<Doors>()->DoSmthng();
    EXPECT_TRUE(h.at("Door")->getComponent<Doors>()->Open);
    h.untouch("Door", "FPSController/PlayerView");
    h.at("Door")->getComponent<Doors>()->DeactivateUse();
    h.frames(1);
}

TEST(DoorsUse, TheSpecialKinds) {
    {
        SCOPED_TRACE("a locked metal door ends the level 4 s later");
        // With MetalDoor set, the level door opens, unlike the locked level door with a key in the
        // table above. The change of level follows 4 s later: not yet at 3.9 s, done by 4.2 s.
        DoorWorld h(Json::array({door(
            "Door", {{"Locked", true}, {"pickedKey", true}, {"MetalDoor", true}, {"LevelDoor", true}})}));
        h.use("Door");
        EXPECT_TRUE(h.door("Door").Open);
        h.seconds(3.9);
        EXPECT_EQ(h.scene(), "House1Floor");
        h.seconds(0.3);
        EXPECT_EQ(h.scene(), "House2Floor");
    }
    {
        SCOPED_TRACE("a door replaced once opened");
        // NeedUnlock names the object that takes the door's place. The swap comes about 2 s after
        // the opening, not yet at 1.9 s but done by 2.1 s, and the old door is then gone from the
        // scene.
        DoorWorld h(Json::array({door("Door", {{"NeedUnlock", "Replacement"}})}));
        h.use("Door");
        EXPECT_FALSE(h.leafOn("Door"));
        h.seconds(1.9);
        EXPECT_FALSE(h.shown("Replacement"));
        h.seconds(0.2);
        EXPECT_TRUE(h.shown("Replacement"));
        EXPECT_EQ(h.at("Door"), nullptr);
    }
    {
        SCOPED_TRACE("the magic wardrobe opens for good");
        DoorWorld h(Json::array({door("MagicDrobe", {{"ClosetOpenTrigger", "ClosetTrigger"}})}));
        h.use("MagicDrobe");
        EXPECT_FALSE(h.shown("ClosetTrigger"));
        h.frames(1);
        // The Doors component is gone a frame later while the animator stays in Open, so no
        // further press can close the wardrobe.
        EXPECT_EQ(h.at("MagicDrobe")->getComponent<Doors>(), nullptr);
        EXPECT_EQ(h.state("MagicDrobe"), "Open");
    }
}

} // namespace
