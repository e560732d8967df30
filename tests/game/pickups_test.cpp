/*
 * Checks how items are picked up, held and saved, by building small story scenes in JSON and
 * driving them through the view trigger, the action button and the E key. The scene builders make
 * pickups and their comments in matching pairs, and the Pickups fixture loads them as the scene
 * House1Floor. Stored values are set before mustLoad, because the inventory reads them as it is
 * created. Most items are only held until SaveInventory writes them, so loading the scene again
 * drops them, while the mystery key is stored at once.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "game/flow/ByName.h"
#include "game/common/keys.h"
#include "game/flow/LevelPortal.h"
#include "game/items/Collectables.h"
#include "game/items/TriggerAction.h"
#include "tests/game/story_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

const char* kButton = "UI/InteractiveControls/ActionButton";
// Each name serves as the pickup's object name, the store key and the inventory field, so the
// spelling must match in all three. The damaged hand is part of the inventory too but has no
// pickup.
const char* kItemNames[] = {"GarageKey", "CrowBar", "HairPin", "Canister", "GardenScissors", "MysteryKey"};

// The shared settings are written over the caller's, so a test can add options such as notCollect
// but cannot change the player, button, sound or comment. The comment object it refers to has to
// be added separately with comment().
Json pickup(const std::string& name, Json settings = Json::object()) {
    settings["Player"] = "FPSController";
    settings["ActionButton"] = kButton;
    settings["PickUpSound"] = "templates/pick.json";
    settings["Comment"] = name + "Comment";
    return obj(name, {{"position", {4, 5, 6}}, {"components", {with("Collectables", settings)}}});
}

// Comments start hidden and carry a HintTime of 2 s, which the timed ones are checked against.
Json comment(const std::string& name) {
    return obj(name + "Comment", {{"active", false}, {"components", {with("Hints", {{"HintTime", 2}})}}});
}

Json pickups(Json extra = Json::array()) {
    Json list = Json::array();
    for (const char* n : kItemNames) {
        list.push_back(pickup(n));
        list.push_back(comment(n));
    }
    // Stone is set up exactly like the others, but its name is no item's, so it shows what happens
    // when the name is not recognized.
    list.push_back(pickup("Stone"));
    list.push_back(comment("Stone"));
    for (auto& o : extra) list.push_back(o);
    return storyScene(list);
}

struct Pickups : Story {
    explicit Pickups(Json scene = pickups()) : Story({{"House1Floor", scene}}) {
        // The sound template is written here because the tests call mustLoad themselves, after
        // they have filled the store.
        content.write("templates/pick.json", R"({"name": "PickUpSound"})");
    }
    // Enters the pickup's view and clicks without leaving again, so the pickup still counts as
    // looked at afterwards unless it is removed.
    void take(const std::string& path) {
        enter(path);
        click();
    }
    int held(const std::string& item) {
        // An unknown field gives -1, so a misspelt item fails both the check for 0 and the check
        // for 1.
        return getField(inventory(), item).value_or(Json(-1)).get<int>();
    }
};

TEST(Inventory, ReadsTheSevenItemsAtCreationAndSavesThemInTheStoredOrder) {
    Pickups h;
    const int values[] = {1, 0, 1, 1, 0, 1, 0};
    for (size_t i = 0; i < keys::inventory.size(); ++i) h.store().setInt(keys::inventory[i], values[i]);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    for (size_t i = 0; i < keys::inventory.size(); ++i) EXPECT_EQ(h.held(keys::inventory[i]), values[i]) << keys::inventory[i];

    h.inventory().crowBar();
    h.inventory().DamageHand();
    EXPECT_EQ(h.store().getInt("CrowBar"), 0); // only held until saved
    // Recording starts only now, so the writes compared below are those of SaveInventory alone, in
    // the order of keys::inventory.
    h.recordStore();
    h.inventory().SaveInventory();
    EXPECT_EQ(h.writes, flushedEach({keys::inventory.begin(), keys::inventory.end()}));
    EXPECT_EQ(h.store().getInt("CrowBar"), 1);
    EXPECT_EQ(h.store().getInt("DamagedHand"), 1);

    h.writes.clear();
    h.inventory().mysteryKey();
    // The mystery key writes itself without a SaveInventory call, and writes no other item.
    EXPECT_EQ(h.writes, flushedEach({"MysteryKey"}));
}

TEST(Pickups, HeldItemsAreHiddenAtStartExceptTheGarageKey) {
    for (const char* item : kItemNames) {
        Pickups h;
        h.store().setInt(item, 1);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        for (const char* other : kItemNames) {
            // With CrowBar stored, only the crowbar's pickup is hidden. With GarageKey stored,
            // none is, not even its own.
            bool hidden = std::string(other) == item && std::string(item) != "GarageKey";
            EXPECT_EQ(h.shown(other), !hidden) << item << " held, " << other;
        }
    }
}

TEST(Pickups, TakingGivesTheItemByNameShowsItsCommentPlaysTheSoundAndRemovesThePickup) {
    for (const char* item : kItemNames) {
        Pickups h;
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        EXPECT_FALSE(h.shown(kButton));
        // The reference is taken while the pickup exists, so it can turn false once the object is
        // destroyed; shown() alone would not tell removed from hidden.
        ObjectRef self = h.at(item);
        h.take(item);
        EXPECT_EQ(h.held(item), 1) << item;
        EXPECT_FALSE(h.shown(kButton));
        EXPECT_TRUE(h.shown(std::string(item) + "Comment")) << item;
        GameObject* sound = h.world().find("PickUpSound");
        ASSERT_NE(sound, nullptr) << item;
        // The pickup sits at y = 5, so the sound is created where the item was and not at the
        // origin.
        EXPECT_NEAR(sound->transform().position().y, 5, 1e-5);
        h.frames(1);
        EXPECT_FALSE(self) << item;
        // Only the scissors' and the mystery key's comments go by themselves.
        bool timed = std::string(item) == "GardenScissors" || std::string(item) == "MysteryKey";
        // 2.1 s is just past the HintTime of 2. Every comment has that setting, yet only two of
        // the six run it down.
        h.seconds(2.1);
        EXPECT_EQ(h.shown(std::string(item) + "Comment"), !timed) << item;
        for (const char* other : kItemNames)
            if (std::string(other) != item) {
                EXPECT_EQ(h.held(other), 0) << item << " gave " << other;
            }
    }
}

TEST(Pickups, APickupWithAnotherNameGivesNothingAndShowsNoComment) {
    Pickups h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.take("Stone");
    for (const char* item : kItemNames) EXPECT_EQ(h.held(item), 0);
    EXPECT_FALSE(h.shown("StoneComment"));
    EXPECT_FALSE(h.shown("Stone"));
}

TEST(Pickups, BeingCaughtLosesAnUnsavedItemButNotTheMysteryKey) {
    struct Case {
        const char* item;
        bool kept;
    };
    for (Case c : {Case{"CrowBar", false}, Case{"MysteryKey", true}}) {
        Pickups h;
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.take(c.item);
        h.frames(1);
        // Nothing was saved before this reload, so the new inventory has only the store to read.
        // The crowbar is gone and lies in its place again; the mystery key is held and its pickup
        // hidden.
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0)); // the reload after a capture
        h.frames(1);
        EXPECT_EQ(h.held(c.item), c.kept ? 1 : 0) << c.item;
        EXPECT_EQ(h.shown(c.item), !c.kept) << c.item;
    }
}

TEST(Pickups, TheEKeyTakesOnlyWhileTheViewIsOnThePickup) {
    Pickups h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.press("E");
    EXPECT_EQ(h.inventory().HairPin, 0);
    h.enter("HairPin");
    // Leaving has to disarm the key as well as hide the button. The second visit then shows that
    // the pickup can be armed again.
    h.leave("HairPin");
    EXPECT_FALSE(h.shown(kButton));
    h.press("E");
    EXPECT_EQ(h.inventory().HairPin, 0);
    h.enter("HairPin");
    h.press("E");
    EXPECT_EQ(h.inventory().HairPin, 1);
}

TEST(Pickups, OnePressTakesEveryPickupTheViewIsIn) {
    Pickups h;
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.enter("CrowBar");
    h.enter("Canister");
    h.click();
    EXPECT_EQ(h.inventory().CrowBar, 1);
    EXPECT_EQ(h.inventory().Canister, 1);
    // The view never entered the hairpin, so the shared button must not take it along with the
    // other two.
    EXPECT_EQ(h.inventory().HairPin, 0);
}

// Doors belong to their own part of the game; a stand-in with the key mark unless the
// real one is in the build.
struct DoorStandIn : Component {
    bool pickedKey = false;
};

void ensureDoors() {
    // The registry outlives a single test, so the name is looked up first and registered only if
    // it is free. This has to run before a scene that uses "Doors" is loaded.
    if (TypeRegistry::instance().find("Doors")) return;
    registerComponent<DoorStandIn>("Doors", [](auto& t) { t.field("pickedKey", &DoorStandIn::pickedKey); });
}

TEST(Pickups, ANotCollectPickupMarksItsDoorsAtEveryPressAndStays) {
    ensureDoors();
    // The door list mixes an object with Doors, one with a LevelPortal and one with neither, so
    // the last must be passed over without harm.
    Json scene = pickups({pickup("Lever", {{"notCollect", true}, {"Door", {"Door", "Portal", "Plain"}}}),
                          comment("Lever"), obj("Door", {{"components", {with("Doors")}}}),
                          obj("Portal", {{"components", {with("LevelPortal", {{"Locked", true}})}}}), obj("Plain")});
    Pickups h(scene);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    // The mark is read by type name and field name, since which class is registered as "Doors" can
    // differ from build to build.
    auto doorKey = [&] { return getField(*h.at("Door")->getComponentByTypeName("Doors"), "pickedKey")->get<bool>(); };
    auto& portal = *h.at("Portal")->getComponent<LevelPortal>();
    for (int press = 0; press < 2; ++press) {
        // Both marks are cleared before each press, so the second round passes only if the lever
        // marks them again.
        setField(*h.at("Door")->getComponentByTypeName("Doors"), "pickedKey", false, byname::NoRefs{});
        portal.pickedKey = false;
        h.take("Lever");
        EXPECT_TRUE(doorKey()) << press;
        EXPECT_TRUE(portal.pickedKey) << press;
        EXPECT_FALSE(h.shown(kButton));
        h.frames(1);
        EXPECT_TRUE(h.shown("Lever"));
    }
    // A lever that is not collected gives no sound and no comment, even though both are set on it
    // like on any pickup.
    EXPECT_EQ(h.world().find("PickUpSound"), nullptr);
    EXPECT_FALSE(h.shown("LeverComment"));
}

TEST(Pickups, TheTriggerOptionSwapsTheObjectsOfItsTriggerAction) {
    Json lever = pickup("Lever", {{"notCollect", true}, {"Trigger", true}});
    // The swap component sits on the lever itself, next to its Collectables.
    lever["components"].push_back(with("TriggerAction", {{"Obj1", "On"}, {"Obj2", "Off"}}));
    Pickups h(pickups({lever, comment("Lever"), obj("On", {{"active", false}}), obj("Off")}));
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.take("Lever");
    EXPECT_TRUE(h.shown("On"));
    EXPECT_FALSE(h.shown("Off"));
    auto* swap = h.at("Lever")->getComponent<TriggerAction>();
    // Calling for the state already reached must change nothing: it sets On and Off outright and
    // does not toggle them. Only ActivateObj2 turns the pair round.
    swap->ActivateObj1();
    EXPECT_TRUE(h.shown("On"));
    EXPECT_FALSE(h.shown("Off"));
    swap->ActivateObj2();
    EXPECT_FALSE(h.shown("On"));
    EXPECT_TRUE(h.shown("Off"));
}

} // namespace
