// Locks and openers: the keypad safe's count of right digits, unlockers at scene start and
// as places, and containers that open, close and hold something.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/colliders.h"
#include "game/flow/LevelPortal.h"
#include "game/items/OpenSmn.h"
#include "game/items/Safe.h"
#include "game/items/Unlocker.h"
#include "game/props/Doors.h"
#include "tests/game/story_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Shared by the key pickup's ActionButton setting and the container test's visibility checks, so
// both mean the same object in the scene.
const char* kButton = "UI/InteractiveControls/ActionButton";

// Shutting leads to a state called "Close", not back to "Closed". A test can therefore tell a
// thing that was opened and shut again from one that never moved. From "Close" the Open trigger
// leads to "Open" again.
Json openClose() {
    auto to = [](const char* state, const char* trigger) { return Json{{"to", state}, {"when", {{{"trigger", trigger}}}}}; };
    return {{"parameters", {{"Open", "trigger"}, {"Close", "trigger"}}},
            {"default", "Closed"},
            {"states",
             {{{"name", "Closed"}, {"transitions", {to("Open", "Open")}}},
              {{"name", "Open"}, {"transitions", {to("Close", "Close")}}},
              {{"name", "Close"}, {"transitions", {to("Open", "Open")}}}}}};
}

// "Open" has no way out, so a second Do trigger would not show in the state name. The safe's test
// counts log lines as well for that reason.
Json opensOnDo() {
    return {{"parameters", {{"Do", "trigger"}}},
            {"default", "Closed"},
            {"states", {{{"name", "Closed"}, {"transitions", {{{"to", "Open"}, {"when", {{{"trigger", "Do"}}}}}}}}, {{"name", "Open"}}}}};
}

// Counts whole lines that match exactly. A count, rather than a yes or no, lets the caller notice
// a message written twice.
int logged(Story& h, const std::string& line) {
    const auto& lines = h.world().log().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// ---- the safe ----

const std::vector<int> kCode{3, 1, 4, 1, 5, 9};

// Every case gets a fresh scene, and the log and the animator are compared after each press, not
// just at the end. An opening that comes too early fails at the press that caused it.
TEST(Safe, CountsRightDigitsAndOpensOnceAtTheSixth) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        int opensAt; // the press (from 1) that opens it; 0: never
        // 6 once the safe has opened, whatever is pressed afterwards; 0 where the last press was a
        // wrong digit.
        int indexAfter;
    };
    // In 3, 3, 1, 4, 1, 5, 9 the second 3 is wrong for place two and sets the count to 0. The 1
    // that follows is then compared with the first digit, 3, and fails, as do the rest, so the
    // count ends at 0. In 3, 1, 4, 7 and then the code, the 7 resets and the six right digits end
    // at press 10.
    const Case cases[] = {
        {"the code", {3, 1, 4, 1, 5, 9}, 6, 6},
        // The repeated digit resets the count and is not a new first digit.
        {"the first digit twice, then the rest", {3, 3, 1, 4, 1, 5, 9}, 0, 0},
        {"the first digit twice, the rest, then the code", {3, 3, 1, 4, 1, 5, 9, 3, 1, 4, 1, 5, 9}, 13, 6},
        {"a wrong digit after three right", {3, 1, 4, 7}, 0, 0},
        {"a wrong digit after three right, then the code", {3, 1, 4, 7, 3, 1, 4, 1, 5, 9}, 10, 6},
        {"a wrong last digit", {3, 1, 4, 1, 5, 3}, 0, 0},
        {"presses after it opened", {3, 1, 4, 1, 5, 9, 2, 8, 3}, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Story h({{"Level", storyScene({obj("Safe", {{"tag", "Safe"},
                                                    {"components",
                                                     {with("Safe", {{"CorrectPassword", kCode}}),
                                                      with("Animator", {{"controller", opensOnDo()}})}}})})}});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        Safe& safe = *h.at("Safe")->getComponent<Safe>();
        for (size_t i = 0; i < c.presses.size(); ++i) {
            // EnterPass takes no argument, so the digit has to be in Number before the call.
            safe.Number = c.presses[i];
            safe.EnterPass();
            h.frames(1);
            // The test for 0 comes first, because every press number is at least 0 and a safe that
            // must stay shut would otherwise be expected open from press 1. With opensAt 6, the
            // press at i = 5 is the first expected to open it.
            const bool open = c.opensAt != 0 && static_cast<int>(i) + 1 >= c.opensAt;
            // The expected count stays 1 for the presses after the opening, so opening a second
            // time fails here.
            ASSERT_EQ(logged(h, "Password Entered"), open ? 1 : 0) << "after press " << i + 1;
            ASSERT_EQ(h.at("Safe")->getComponent<Animator>()->stateName(), open ? "Open" : "Closed") << "after press " << i + 1;
        }
        EXPECT_EQ(safe.IndexPass, c.indexAfter);
        // In the case of 13 presses this also requires that the digits entered before the resets
        // are gone from the stored list.
        if (c.opensAt) {
            EXPECT_EQ(safe.EnterPassword, kCode) << "presses after opening are not stored";
        }
    }
}

// ---- unlockers ----

Json lockedDoor(const std::string& name, Json unlocker) {
    // The unlocker sits on the door's own object and names no LinkedObject, unlike the place
    // further down, which is an object apart from its door.
    return obj(name, {{"components",
                       {with("Doors", {{"Locked", true}}), with("Animator", {{"controller", openClose()}}),
                        with("Unlocker", unlocker)}}});
}

TEST(Unlocker, ClearsTheLocksOfItemsHeldAtSceneStart) {
    struct Case {
        const char* option;
        const char* held; // stored item flag set to 1, or nullptr
        bool portal;      // the lock is a level portal's
        bool unlocked;
    };
    // The last three rows are the counterparts: nothing held, and another item than the one the
    // unlocker asks for, once on a door and once on a portal.
    const Case cases[] = {
        {"GarageKey", "GarageKey", false, true}, {"CrowBar", "CrowBar", false, true},
        {"MysteryKey", "MysteryKey", false, true}, {"HairPin", "HairPin", true, true},
        {"GarageKey", nullptr, false, false},    {"GarageKey", "CrowBar", false, false},
        {"HairPin", "GarageKey", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " with " + (c.held ? c.held : "nothing") + " held");
        Json lock = c.portal ? obj("Lock", {{"components",
                                             {with("LevelPortal", {{"Locked", true}, {"LevelManager", 1}}),
                                              with("Unlocker", {{c.option, true}})}}})
                             : lockedDoor("Lock", {{c.option, true}});
        Story h({{"Level", storyScene({lock})}});
        // The flag has to be stored before the scene loads, since the unlocker looks for it at
        // scene start.
        if (c.held) h.store().setInt(c.held, 1);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        bool locked = c.portal ? h.at("Lock")->getComponent<LevelPortal>()->Locked : h.at("Lock")->getComponent<Doors>()->Locked;
        EXPECT_EQ(locked, !c.unlocked);
    }
}

// The key taken later in the same scene: the unlocker has had its look; only a pickup
// that names the door lets it open.
TEST(Unlocker, AKeyPickedUpLaterHelpsOnlyThroughThePickupsOwnDoors) {
    // The two runs differ only in the pickup's Door setting, so a different outcome can come from
    // nothing else.
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "the pickup names the door" : "a plain pickup");
        Json settings = {{"Player", "FPSController"}, {"ActionButton", kButton}};
        if (named) settings["Door"] = {"Door"};
        Story h({{"Level", storyScene({lockedDoor("Door", {{"GarageKey", true}}),
                                       obj("GarageKey", {{"components", {with("Collectables", settings)}}})})}});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.enter("GarageKey");
        h.click();
        h.frames(1);
        // Makes sure the key really was taken; without it, a door that stays shut in the plain run
        // would prove nothing.
        ASSERT_EQ(h.inventory().GarageKey, 1);
        Doors& door = *h.at("Door")->getComponent<Doors>();
        // Holds in both runs: even the pickup that names the door leaves Locked set, and the door
        // opens all the same.
        EXPECT_TRUE(door.Locked);
        h.enter("Door");
        h.click();
        h.frames(1);
        EXPECT_EQ(door.Open, named);
        EXPECT_EQ(h.at("Door")->getComponent<Animator>()->stateName(), named ? "Open" : "Closed");
    }
}

// A door usable only from inside a place: locked again as the player steps out, even
// while it stands open. Others in the place do not count.
TEST(Unlocker, APlaceKeepsItsDoorUnlockedOnlyWhileThePlayerIsInside) {
    Story h({{"Level", storyScene({obj("Door", {{"components",
                                                  {with("Doors", {{"Locked", true}}),
                                                   with("Animator", {{"controller", openClose()}})}}}),
                                   obj("Room", {{"components",
                                                 {with("Unlocker", {{"LocationUnlocker", true}, {"LinkedObject", "Door"}})}}}),
                                   obj("Vorgo", {{"tag", "Enemy"}})})}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    Unlocker& place = *h.at("Room")->getComponent<Unlocker>();
    Doors& door = *h.at("Door")->getComponent<Doors>();
    // The trigger handlers are called directly, without moving anybody into the room, so each
    // visitor needs a collider to pass in. One is added where the object has none.
    auto colliderOf = [&](const std::string& path) -> Collider& {
        GameObject* o = h.at(path);
        Collider* c = o->getComponent<Collider>();
        return c ? *c : *o->addComponent<Collider>();
    };
    Collider& player = colliderOf("FPSController");
    Collider& vorgo = colliderOf("Vorgo");

    // Vorgo goes first, while the door is still locked. After the player's turn a wrong unlock by
    // Vorgo could no longer be seen.
    place.onTriggerStay(vorgo);
    EXPECT_TRUE(door.Locked) << "Vorgo is not the player";
    place.onTriggerStay(player);
    EXPECT_FALSE(door.Locked);
    h.enter("Door");
    h.click();
    // The checks below are about a door that is locked while standing open, so the test stops here
    // if it did not open.
    ASSERT_TRUE(door.Open);
    place.onTriggerExit(vorgo);
    EXPECT_FALSE(door.Locked);
    place.onTriggerExit(player);
    EXPECT_TRUE(door.Locked) << "locked again though open";
    EXPECT_TRUE(door.Open);
    place.onTriggerStay(player);
    EXPECT_FALSE(door.Locked) << "and unlocked on the way back in";
}

// ---- containers ----

Json container(Json settings) {
    // The settings come in by value, so adding Object does not alter the caller's case. "Content"
    // must match the name of the object that the test puts beside the box.
    settings["Object"] = "Content";
    return obj("Box", {{"components",
                        {with("OpenSmn", settings), with("Animator", {{"controller", openClose()}}),
                         with("BoxCollider", {{"isTrigger", true}})}}});
}

// Each container is used twice, first with the button and then with E, and its state is read after
// each. A locked one stays "Closed" through both, an empty one goes to "Open" and then "Close",
// and a filled one stays "Open" because its component is gone by the second press.
TEST(OpenSmn, OpensAndClosesUnlessLockedAndAFilledOneOpensOnceForGood) {
    struct Case {
        const char* name;
        Json settings;
        const char* afterFirst;
        const char* afterSecond;
    };
    const Case cases[] = {
        {"empty", Json::object(), "Open", "Close"},
        {"locked", {{"Locked", true}}, "Closed", "Closed"},
        {"locked, its key picked", {{"Locked", true}, {"pickedKey", true}}, "Open", "Close"},
        {"filled", {{"Filled", true}}, "Open", "Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looks only at whether the key is there, not at its value, so a case for an unfilled
        // container has to leave Filled out.
        const bool filled = c.settings.contains("Filled");
        // The content starts inactive, so seeing it later can only be the result of opening the
        // box.
        Story h({{"Level", storyScene({container(c.settings), obj("Content", {{"active", false}})})}});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        auto state = [&] { return h.at("Box")->getComponent<Animator>()->stateName(); };
        EXPECT_FALSE(h.shown(kButton)) << "hidden at start";
        h.click(); // not looked at: nothing
        h.frames(1);
        EXPECT_EQ(state(), "Closed");

        h.enter("Box");
        EXPECT_TRUE(h.shown(kButton));
        h.click();
        h.frames(1);
        EXPECT_EQ(state(), c.afterFirst);
        EXPECT_EQ(h.shown("Content"), filled) << "only a filled one shows its content";
        if (filled) {
            EXPECT_EQ(h.at("Box")->getComponent<OpenSmn>(), nullptr) << "used up";
            EXPECT_FALSE(h.at("Box")->getComponent<BoxCollider>()->enabled());
        }
        // The E key does what the button does.
        h.press("E");
        h.frames(1);
        EXPECT_EQ(state(), c.afterSecond);
        EXPECT_EQ(h.shown("Content"), filled);

        // A filled box has lost its OpenSmn by now, so only the others are left to react to the
        // view leaving.
        if (!filled) {
            h.leave("Box");
            EXPECT_FALSE(h.shown(kButton)) << "the view leaving hides it";
        }
    }
}

} // namespace
