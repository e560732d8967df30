// The collectables album and the collectables lying in the world, on small scenes: what
// a load restores, what a find stores and shows, the map and the mine's doors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"
#include "game/common/keys.h"
#include "game/flow/ByName.h"
#include "game/items/CollectablesInventory.h"
#include "game/items/CollectablesItem.h"
#include "tests/game/story_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Taken from the album class, so the scenes built here follow its size.
constexpr int kSlots = CollectablesInventory::kSlots;

// Numbers every slot, 0 included ("M0"), unlike the store keys, where slot 0 has no number.
std::string slotName(const char* prefix, int k) { return std::string(prefix) + std::to_string(k); }

// A collectable of slot `slot` with its model and a solid collider, as the look-at ray meets it.
Json item(const std::string& name, int slot) {
    // The mesh path is the item's name plus "/Model", so the item has to lie at the root of the
    // scene and its name must be unique there.
    return obj(name, {{"tag", "Collectable"},
                      {"position", {1, 2, 3}},
                      {"components",
                       {with("CollectablesItem", {{"ItemIndex", slot},
                                                  {"ActionButton", "UI/InteractiveControls/ActionButton"},
                                                  {"PickUpSound", "templates/quack.json"},
                                                  {"Mesh", name + "/Model"}}),
                        with("BoxCollider")}},
                      {"children", {obj("Model")}}});
}

// What a test may vary about the album's scene; `build` turns it into Json. `sceneSlots` is the
// found state written in the scene itself, as opposed to the one in the store, and starts with
// nothing found.
struct AlbumScene {
    std::vector<int> sceneSlots = std::vector<int>(kSlots, 0);
    int itemIndex = 0;
    Json mineDoors = {"Mine/Closed", "Mine/Open"};
    std::vector<std::pair<std::string, int>> items;  // lying in the scene: name, slot

    // Creates the objects and, alongside them, the lists of paths by which the album refers to
    // them. Index k must mean slot k in all the lists, so objects and paths are added in the same
    // loop.
    Json build() const {
        Json models = Json::array(), buttons = Json::array(), modelPaths = Json::array(), buttonPaths = Json::array();
        // Lies among the buttons in the panel but gets no entry in `buttonPaths`, which would
        // shift every slot by one.
        buttons.push_back(obj("Nothing", {{"active", false}}));
        for (int k = 0; k < kSlots; ++k) {
            models.push_back(obj(slotName("M", k), {{"active", false}}));
            modelPaths.push_back("Viewer/" + slotName("M", k));
            buttons.push_back(obj(slotName("B", k), {{"active", false}}));
            buttonPaths.push_back("Album/Pan/" + slotName("B", k));
        }
        Json lying = Json::array();
        // One null for each slot first, so that a slot with no item in this scene still keeps its
        // place in the list.
        for (int k = 0; k < kSlots; ++k) lying.push_back(nullptr);
        Json objects = Json::array();
        for (auto& [name, slot] : items) {
            // An item with a slot outside the range is put in the world but not listed. If two
            // items share a slot, the later one replaces the earlier in the list, though both
            // exist as objects.
            if (slot >= 0 && slot < kSlots) lying[slot] = name;
            objects.push_back(item(name, slot));
        }
        Json album = with("CollectablesInventory", {{"CollectIndex", sceneSlots},
                                                   {"Collectables", modelPaths},
                                                   {"CollectableItems", lying},
                                                   {"Buttons", buttonPaths},
                                                   {"Camera", "Viewer/Camera"},
                                                   {"ObjectTurnPan", "Album/TurnPan"},
                                                   {"InventCanvas", "Album"},
                                                   {"InventoryPan", "Album/Pan"},
                                                   {"ItemIndex", itemIndex},
                                                   {"MineDoors", mineDoors},
                                                   {"NothingFound", "Album/Pan/Nothing"}});
        objects.push_back(obj("Album", {{"tag", "Inventory"},
                                        {"components", {album, with("Canvas")}},
                                        {"children", {obj("Pan", {{"active", false}, {"children", buttons}}),
                                                      obj("TurnPan", {{"active", false}})}}}));
        Json viewer = models;
        viewer.push_back(obj("Camera", {{"active", false}}));
        objects.push_back(obj("Viewer", {{"children", viewer}}));
        // The album's data has no path to the controls or to the main camera; only their tags mark
        // them, so these must stay as they are.
        objects.push_back(obj("Controls", {{"tag", "Controls"}}));
        objects.push_back(obj("MainCamera", {{"tag", "MainCamera"}}));
        objects.push_back(obj("Mine", {{"children", {obj("Closed"), obj("Open", {{"active", false}})}}}));
        return storyScene(objects);
    }
};

// One scene with an album, started by hand so that a test can fill the store or begin recording
// before the first load.
struct Album : Story {
    explicit Album(const AlbumScene& s) : Story({{"Shed and Area", s.build()}}) {
        // The sound template that each item names. It is written before any load, so it is there
        // when an item is taken.
        content.write("templates/quack.json", R"({"name": "Quack"})");
    }
    // Loads the scene and runs one frame. A second call is the player's next visit: the objects
    // are new, while the store keeps what was found.
    void start() {
        ASSERT_NO_FATAL_FAILURE(mustLoad(0));
        frames(1);
    }
    CollectablesInventory& album() { return *at("Album")->getComponent<CollectablesInventory>(); }
    // Goes straight to the item's action, past the ray and the action button, so an item can be
    // taken wherever the player stands.
    void take(const std::string& name) { at(name)->getComponent<CollectablesItem>()->DoSmthng(); }
    // Both doors have to be right: closed one gone and open one shown. When it returns false, one
    // of the two may still have changed.
    bool mineOpen() { return !shown("Mine/Closed") && shown("Mine/Open"); }
    // What the store should have recorded after one find: all the slot keys, not just the one
    // taken.
    std::vector<std::string> allSlotWrites() { return flushedEach({keys::collectables.begin(), keys::collectables.end()}); }
};

// The level's album buttons: the viewer never shows a slot not found.
TEST(CollectablesAlbum, OpenedFromTheLevelItShowsTheCurrentSlotIfFoundElseTheFirstFoundElseSaysNoneIsFound) {
    // With 4 and 9 found, index 9 is shown as it is, while index 0 isn't found and gives way to 4,
    // the lowest. With only 22 found, index 3 moves up to the last slot. With none found, nothing
    // is shown.
    struct Case {
        std::vector<int> found;
        int itemIndex;
        int shows;  // -1: nothing on show, the line that says so
    } cases[] = {{{4, 9}, 9, 9}, {{4, 9}, 0, 4}, {{22}, 3, 22}, {{}, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemIndex);
        AlbumScene s;
        for (int k : c.found) s.sceneSlots[k] = 1;
        s.itemIndex = c.itemIndex;
        Album h(s);
        ASSERT_NO_FATAL_FAILURE(h.start());
        h.album().ShowAlbum();
        h.frames(1);
        EXPECT_TRUE(h.shown("Album/Pan"));
        EXPECT_FALSE(h.shown("Controls"));
        EXPECT_EQ(h.shown("Album/Pan/Nothing"), c.shows < 0);
        EXPECT_EQ(h.shown("Viewer/Camera"), c.shows >= 0);
        // Goes through all the slots so that no second model can be left on show. With `shows` at
        // -1 no k matches, and every model has to be hidden.
        for (int k = 0; k < kSlots; ++k) EXPECT_EQ(h.shown(slotName("Viewer/M", k)), k == c.shows) << k;
        if (c.shows >= 0) {
            EXPECT_EQ(h.album().ItemIndex, c.shows);
        }
    }
}

TEST(CollectablesAlbum, WithNoStoredKeysTheScenesSlotsStandAndNothingIsWritten) {
    AlbumScene s;
    s.sceneSlots[2] = 1;
    s.items = {{"Duck2", 2}, {"Duck5", 5}};
    Album h(s);
    // Recording starts before the load, since a write of default values would happen there. The 30
    // frames that follow cover later ones.
    h.recordStore();
    ASSERT_NO_FATAL_FAILURE(h.start());
    h.frames(30);
    EXPECT_TRUE(h.writes.empty());
    for (const char* key : keys::collectables) EXPECT_FALSE(h.store().hasKey(key)) << key;
    EXPECT_EQ(h.album().ItemCount, 1);
    // The button's own switch, because the closed panel around it would hide it from `shown`
    // either way.
    EXPECT_TRUE(h.at("Album/Pan/B2")->activeSelf());
    EXPECT_FALSE(h.at("Album/Pan/B5")->activeSelf());
    EXPECT_FALSE(h.shown("Duck2")) << "found already: gone from the world";
    EXPECT_TRUE(h.shown("Duck5"));
    EXPECT_FALSE(h.shown("Album/Pan")) << "the album waits closed";
}

TEST(CollectablesAlbum, StoredSlotsReplaceTheScenesAndFoundOnesAreGoneFromTheWorld) {
    AlbumScene s;
    // The scene says slot 0 is found and the store says it isn't; the store has to win. Slot 9 has
    // no key, so it keeps the scene's 0.
    s.sceneSlots[0] = 1;
    s.items = {{"Duck0", 0}, {"Duck3", 3}, {"Duck9", 9}};
    Album h(s);
    h.store().setInt("CollectIndex", 0);
    h.store().setInt("CollectIndex3", 1);
    h.store().setInt("CollectIndex22", 1);
    ASSERT_NO_FATAL_FAILURE(h.start());

    EXPECT_EQ(h.album().CollectIndex[0], 0);
    EXPECT_EQ(h.album().CollectIndex[3], 1);
    // Slots 3 and 22. Slot 0 would make it three if the scene's value were still counted.
    EXPECT_EQ(h.album().ItemCount, 2);
    EXPECT_TRUE(h.shown("Duck0"));
    EXPECT_TRUE(h.shown("Duck9"));
    // An item found on an earlier visit is switched off, not destroyed, so it can still be looked
    // up. Its model and collider are off as well, not merely hidden by their parent.
    GameObject* gone = h.at("Duck3");
    EXPECT_FALSE(gone->activeSelf());
    EXPECT_FALSE(h.at("Duck3/Model")->activeSelf());
    EXPECT_FALSE(gone->getComponent<Collider>()->enabled());
    for (int k : {3, 22}) EXPECT_TRUE(h.at("Album/Pan/" + slotName("B", k))->activeSelf()) << k;
    EXPECT_FALSE(h.at("Album/Pan/B0")->activeSelf());
    EXPECT_FALSE(h.mineOpen()) << "only the map opens the mine";
}

// Slot 15 is the map's. The scene lists no item for it, so the stored value alone must move the
// doors.
TEST(CollectablesAlbum, TheMapsSlotStoredOpensTheMineAtLoadWithOneOrTwoDoors) {
    struct Case {
        const char* name;
        Json doors;
        bool closedShown, openShown;
    };
    // A list with one door closes off nothing else: the closed door goes and the open one stays
    // inactive, as the scene has it. With an empty list both doors stay as they were and the load
    // must still succeed.
    const Case cases[] = {
        {"closed and open door", {"Mine/Closed", "Mine/Open"}, false, true},
        {"only the closed door", {"Mine/Closed"}, false, false},
        {"no doors listed", Json::array(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlbumScene s;
        s.mineDoors = c.doors;
        Album h(s);
        h.store().setInt("CollectIndex15", 1);
        ASSERT_NO_FATAL_FAILURE(h.start());
        EXPECT_EQ(h.shown("Mine/Closed"), c.closedShown);
        EXPECT_EQ(h.shown("Mine/Open"), c.openShown);
    }
}

TEST(CollectablesItem, TakingOneStoresEverySlotOpensTheViewerOnTheAlbumsSlotAndGoes) {
    AlbumScene s;
    s.itemIndex = 4;
    s.items = {{"Duck7", 7}};
    Album h(s);
    ASSERT_NO_FATAL_FAILURE(h.start());
    // A reference that turns false once the object is destroyed, so it can be tested after the
    // frame in which the item goes.
    ObjectRef duck = h.at("Duck7");
    h.enter("Duck7");
    h.at("UI/InteractiveControls/ActionButton")->setActive(true); // as the look-at ray shows it
    // Recording and an empty log start only now, so what is compared below comes from the taking
    // alone and not from the load.
    h.recordStore();
    h.world().log().clear();
    h.take("Duck7");

    EXPECT_EQ(h.writes, h.allSlotWrites());
    EXPECT_EQ(h.store().getInt("CollectIndex7", -1), 1);
    // Slot 4 is where the viewer stands, but it was never found: being shown must not store it as
    // found.
    EXPECT_EQ(h.store().getInt("CollectIndex4", -1), 0);
    EXPECT_EQ(h.world().log().lines(), (std::vector<std::string>{"ok", "ok1"}));
    EXPECT_EQ(h.album().ItemCount, 1);
    // The viewer opens on the slot it was left at, with the album and the new slot's button.
    EXPECT_TRUE(h.shown("Viewer/M4"));
    EXPECT_FALSE(h.shown("Viewer/M7"));
    EXPECT_TRUE(h.shown("Viewer/Camera"));
    EXPECT_TRUE(h.shown("Album/TurnPan"));
    EXPECT_TRUE(h.shown("Album/Pan"));
    EXPECT_TRUE(h.shown("Album/Pan/B7"));
    EXPECT_FALSE(h.shown("Controls"));
    EXPECT_TRUE(h.album().open());
    EXPECT_EQ(h.at("Album")->getComponent<Canvas>()->worldCamera.get(), h.at("MainCamera"));
    EXPECT_FALSE(h.shown("UI/InteractiveControls/ActionButton"));
    GameObject* quack = h.world().find("Quack");
    ASSERT_NE(quack, nullptr);
    // The sound appears where the item lay, at z = 3, not at the origin.
    EXPECT_NEAR(quack->transform().position().z, 3, 1e-5);
    EXPECT_FALSE(h.mineOpen());
    h.frames(1);
    EXPECT_FALSE(duck) << "removed at the end of the frame";

    // The album's own buttons: another slot in the viewer, then closed.
    for (const char* call : {"HideCollectables", "Collect7", "ShowCollectables"})
        ASSERT_TRUE(byname::call(&h.album(), call)) << call;
    EXPECT_FALSE(h.shown("Viewer/M4"));
    EXPECT_TRUE(h.shown("Viewer/M7"));
    for (const char* call : {"HideCollectables", "HideInventory"}) ASSERT_TRUE(byname::call(&h.album(), call));
    EXPECT_FALSE(h.shown("Viewer/M7"));
    EXPECT_FALSE(h.shown("Viewer/Camera"));
    EXPECT_FALSE(h.shown("Album/Pan"));
    EXPECT_TRUE(h.shown("Controls"));
    EXPECT_FALSE(h.album().open());
}

// At the moment of taking, the object's name decides about the mine; at load it is the stored
// slot. An item with another name in slot 15 therefore opens the doors one visit later.
TEST(CollectablesItem, TheMapByItsNameOpensTheMineAtOnceAnyOtherObjectInItsSlotOnlyAtTheNextLoad) {
    for (const char* name : {"MapCollectable (1)", "SomethingElse"}) {
        SCOPED_TRACE(name);
        AlbumScene s;
        s.items = {{name, 15}};
        Album h(s);
        ASSERT_NO_FATAL_FAILURE(h.start());
        h.take(name);
        EXPECT_EQ(h.mineOpen(), std::string(name) == CollectablesItem::kMapName);
        // The slot was stored by the taking, so from here on both names have to give the same
        // result.
        ASSERT_NO_FATAL_FAILURE(h.start()); // the next visit
        EXPECT_TRUE(h.mineOpen());
        EXPECT_FALSE(h.shown(name));
    }
}

TEST(CollectablesItem, TheCountReachesTwentyThreeAndNeverMore) {
    AlbumScene s;
    for (int k = 0; k < kSlots; ++k) s.items.push_back({slotName("Duck", k), k});
    // Added after the 23 others, so it takes over slot 5 in the album's list, while Duck5 remains
    // in the world and must still count when taken.
    s.items.push_back({"Twin5", 5});      // a second object in a slot already listed
    // Slots run from 0 to 22, so `kSlots` is the first number past the end. Taking this one must
    // neither count nor reach beyond the album's lists.
    s.items.push_back({"Stray", kSlots}); // a slot the album does not have
    Album h(s);
    ASSERT_NO_FATAL_FAILURE(h.start());
    for (int k = 0; k < kSlots; ++k) {
        h.take(slotName("Duck", k));
        // Checked after each one, so a find counted twice or left out shows at its own slot and
        // not only in the final sum.
        EXPECT_EQ(h.album().ItemCount, k + 1);
    }
    h.take("Twin5");
    h.take("Stray");
    EXPECT_EQ(h.album().ItemCount, kSlots);
    for (const char* key : keys::collectables) EXPECT_EQ(h.store().getInt(key, -1), 1) << key;

    // A damaged store with a value other than 0 or 1 counts for no more than its slot.
    h.store().setInt("CollectIndex6", 7);
    ASSERT_NO_FATAL_FAILURE(h.start());
    EXPECT_LE(h.album().ItemCount, kSlots);
}

// The item alone, in a scene with no album object. It has to go through the same steps and leave
// the world without one.
TEST(CollectablesItem, WithoutAnAlbumTakingStillRemovesItAndLogsBothLines) {
    Json scene = storyScene({item("Duck1", 1)});
    Story h({{"Park", scene}});
    // This scene is run by a plain `Story`, which doesn't write the sound template, so it is
    // written here.
    h.content.write("templates/quack.json", R"({"name": "Quack"})");
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    ObjectRef duck = h.at("Duck1");
    duck->getComponent<CollectablesItem>()->DoSmthng();
    h.frames(1);
    EXPECT_FALSE(duck);
    EXPECT_EQ(h.world().log().count("ok1"), 1);
    // Storing is the album's part, so without one the find leaves no key behind.
    EXPECT_FALSE(h.store().hasKey("CollectIndex1"));
}

} // namespace
