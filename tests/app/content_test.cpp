// Every scene of the game's own build list loads without errors and runs a few frames,
// and gives each of its components what the component needs: the content checker.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/app/ads.h"
#include "engine/app/runtime.h"
#include "engine/audio/clip_bank.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/CarInGarage.h"
#include "game/antagonist/CutsceneDungeon.h"
#include "game/antagonist/EnemySpawner.h"
#include "game/antagonist/RegularEnemySpawner.h"
#include "game/bonus/DuckControllerBonus.h"
#include "game/bonus/DuckOrder.h"
#include "game/flow/LevelPortal.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/flow/SoundRandomiser.h"
#include "game/items/CollectablesInventory.h"
#include "game/items/DialogueSystem.h"
#include "game/items/Unlocker.h"
#include "game/player/ActionObject.h"
#include "game/props/Doors.h"

namespace vorgo {
namespace {

// Loads the game's content the way the program does and checks it scene by scene, then reads the
// same content as plain JSON to check sound names. The two runtime tests each make a Build,
// require its error list to be empty, and load every scene by index into that one runtime. The
// clip test needs no runtime: it compares the JSON under scenes and templates with the names in a
// clip bank. The small helpers turn lists and references into yes or no, so that a failed check
// can be reported with the path of its component and the run can go on.
struct Build {
    Build() {
        RuntimeOptions opt;
        opt.contentDir = defaultContentDir();
        opt.ads = std::make_unique<LocalAdService>();
        // opt is moved from here and must not be read afterwards.
        rt = std::make_unique<Runtime>(std::move(opt));
        // Kept for the caller, because gtest's ASSERT macros cannot be used in a constructor; each
        // test asserts on this list before it touches a scene.
        errors = rt->loadBuildList();
    }
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> errors;
};

TEST(Content, EverySceneOfTheBuildListLoadsAndRuns) {
    Build b;
    Runtime& rt = *b.rt;
    // Comparing with an empty vector, rather than asking empty(), makes gtest print the messages
    // when it fails.
    ASSERT_EQ(b.errors, std::vector<std::string>{});
    // Without a lower bound, an empty build list would run the loop zero times and pass.
    ASSERT_GE(rt.scenes().sceneCount(), 10);
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) {
        SCOPED_TRACE(rt.scenes().scenes()[i]);
        // EXPECT, so that one bad scene does not keep the later ones from being tried.
        EXPECT_EQ(rt.loadScene(i), std::vector<std::string>{});
        // The manager is looked up after these frames, so it has to be there once the scene has
        // run, not just when it was loaded.
        rt.frames(5);
        EXPECT_NE(rt.world().findWithTag("GameManager"), nullptr) << "every scene has its game manager";
    }
}

// Every sound that a scene or template names is in the clip bank: a clip of a recipe with
// variants is "name_1" and on, never the bare name, which plays nothing.
TEST(Content, EveryClipThatAnAudioSourceNamesIsInTheClipBank) {
    namespace fs = std::filesystem;
    ClipBank bank;
    // Set before the recipes are read. The test uses the bank for its names alone and plays
    // nothing.
    bank.setDeferred(true);
    ASSERT_TRUE(bank.loadRecipeFolder((defaultContentDir() / "audio").string()).empty());
    // Held in a variable because begin() and end() below must come from the same list.
    const std::vector<std::string> names = bank.names();
    const std::set<std::string> known(names.begin(), names.end());
    // Counts the sources checked, so that a walk that finds nothing cannot pass.
    int sources = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(defaultContentDir() / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // The last argument turns exceptions off: bad JSON gives a discarded value, which the
            // next line reports with its path.
            nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            // A stack of nodes still to visit replaces recursion. The pointers stay good because
            // doc is not changed during the walk.
            std::vector<const nlohmann::json*> todo = {&doc};
            while (!todo.empty()) {
                // Refers to the node inside doc, not to the stack slot, so the pop and the later
                // pushes leave it valid.
                const nlohmann::json& j = *todo.back();
                todo.pop_back();
                // is_object() comes first because value() throws on anything else. A source
                // without a clip, or with one that is not a string, is skipped and not counted.
                if (j.is_object() && j.value("type", "") == "AudioSource" && j.contains("clip") && j["clip"].is_string()) {
                    ++sources;
                    EXPECT_TRUE(known.count(j["clip"].get<std::string>()))
                        << entry.path().filename() << ": no clip '" << j["clip"].get<std::string>() << "'";
                }
                // Needed for the walk to end: iterating over a plain number or string yields that
                // same value once, so it would push itself again and again.
                if (j.is_structured())
                    for (const auto& v : j) todo.push_back(&v);
            }
        }
    EXPECT_GT(sources, 20);
}

// A list of references of which none is empty.
bool allSet(const std::vector<ObjectRef>& refs) {
    // An empty list passes, so callers that need entries check the size as well.
    for (const ObjectRef& r : refs)
        if (!r) return false;
    return true;
}

// An empty list means the scene does not use this part; a list that is started must be complete.
// With n = 8, sizes 0 and 9 can pass, while 3 fails.
bool sizedOrEmpty(const std::vector<ObjectRef>& refs, size_t n) { return refs.empty() || (refs.size() >= n && allSet(refs)); }

template <class T>
bool on(const ObjectRef& o) {
    // An empty reference gives false here instead of being followed.
    return o && o->getComponent<T>();
}

// What each component asks of the scene it is placed in, checked on every scene as loaded
// (before a frame has run, so that nothing has moved or hidden yet).
TEST(Content, EveryComponentFindsWhatItNeedsInItsScene) {
    Build b;
    Runtime& rt = *b.rt;
    ASSERT_EQ(b.errors, std::vector<std::string>{});
    // Also the upper bound for the portals' scene indices further down.
    const int scenes = rt.scenes().sceneCount();
    for (int i = 0; i < scenes; ++i) {
        const std::string scene = rt.scenes().scenes()[i];
        SCOPED_TRACE(scene);
        // ASSERT here, unlike in the first test: after a failed load the checks below would look
        // at a world that is not this scene.
        ASSERT_EQ(rt.loadScene(i), std::vector<std::string>{});
        World& w = rt.world();
        auto where = [](const Component* c) { return c->gameObject().path(); };
        for (const AICharacterControl* c : w.findComponents<AICharacterControl>(true))
            EXPECT_TRUE(c->Waypoints.size() >= 2 && allSet(c->Waypoints)) << where(c) << ": at least two waypoints";
        for (const RegularEnemySpawner* c : w.findComponents<RegularEnemySpawner>(true)) {
            EXPECT_TRUE(!c->SpawnPoints.empty() && allSet(c->SpawnPoints)) << where(c) << ": a spawn point";
            // The spawner holds no reference that is checked here; one AICharacterControl anywhere
            // in the scene is enough.
            EXPECT_FALSE(w.findComponents<AICharacterControl>(true).empty()) << where(c) << ": a Vorgo to place";
        }
        for (const EnemySpawner* c : w.findComponents<EnemySpawner>(true))
            EXPECT_TRUE(!c->SpawnPoints.empty() && allSet(c->SpawnPoints)) << where(c) << ": a spawn point";
        for (const DuckControllerBonus* c : w.findComponents<DuckControllerBonus>(true)) {
            EXPECT_TRUE(!c->Spawns.empty() && allSet(c->Spawns)) << where(c) << ": a spawn point";
            EXPECT_TRUE(c->LittleDuck) << where(c) << ": the little duck";
            // Both components must sit on the same object.
            EXPECT_TRUE(on<DuckOrder>(c->VorgoOnCouch) && on<Animator>(c->VorgoOnCouch)) << where(c) << ": Vorgo's order";
            EXPECT_TRUE(c->gameObject().getComponent<Animator>()) << where(c) << ": the arena's timeline";
        }
        for (const SaveWorldCondition* c : w.findComponents<SaveWorldCondition>(true)) {
            EXPECT_TRUE(sizedOrEmpty(c->DungeonParts, 8)) << where(c) << ": DungeonParts, eight";
            EXPECT_TRUE(sizedOrEmpty(c->Bandage, 2)) << where(c) << ": Bandage, two";
            EXPECT_TRUE(sizedOrEmpty(c->BirdHouseGates, 2)) << where(c) << ": BirdHouseGates, two";
            EXPECT_TRUE(sizedOrEmpty(c->FenceClosets, 5)) << where(c) << ": FenceClosets, five";
        }
        for (const DialogueSystem* c : w.findComponents<DialogueSystem>(true))
            EXPECT_TRUE(c->Text.size() >= 2 && allSet(c->Text)) << where(c) << ": two pages";
        for (const CutsceneDungeon* c : w.findComponents<CutsceneDungeon>(true)) {
            // Exactly three, where most other lists here only have a minimum.
            EXPECT_TRUE(c->Music.size() == 3 && allSet(c->Music)) << where(c) << ": three music objects";
            EXPECT_TRUE(on<LevelPortal>(c->Door)) << where(c) << ": the exit is a level portal";
            EXPECT_TRUE(on<Animator>(c->WallBroke)) << where(c) << ": the broken wall has its controller";
            EXPECT_TRUE(c->gameObject().getComponent<Animator>()) << where(c) << ": the cutscene's own controller";
        }
        for (const CarInGarage* c : w.findComponents<CarInGarage>(true)) {
            EXPECT_TRUE(c->gameObject().getComponent<Animator>()) << where(c) << ": the car's controller";
            EXPECT_TRUE(c->OpenGateMarker) << where(c) << ": the gate's marker";
            // Found by its full path, so renaming or moving one of these three objects in a scene
            // fails here.
            EXPECT_NE(w.findPath("PlayerUI/InteractiveControls/ActionButton"), nullptr) << where(c) << ": the action button";
        }
        for (const Unlocker* c : w.findComponents<Unlocker>(true)) {
            const GameObject& o = c->gameObject();
            // The conditions are independent: a component with both HairPin and GarageKey needs a
            // LevelPortal and Doors on its own object.
            if (c->HairPin) {
                EXPECT_TRUE(o.getComponent<LevelPortal>()) << where(c) << ": the hairpin unlocks a level portal";
            }
            if (c->GarageKey || c->CrowBar || c->MysteryKey) {
                EXPECT_TRUE(o.getComponent<Doors>()) << where(c) << ": a door to unlock";
            }
            if (c->LocationUnlocker) {
                // Here the door is on the linked object, not on the component's own.
                EXPECT_TRUE(on<Doors>(c->LinkedObject)) << where(c) << ": the door the place governs";
            }
        }
        // LevelManager is an index into the build list: with 10 scenes, 0 to 9 pass, and -1 or 10
        // fail.
        for (const LevelPortal* c : w.findComponents<LevelPortal>(true))
            EXPECT_TRUE(c->LevelManager >= 0 && c->LevelManager < scenes) << where(c) << ": a scene of the build list";
        for (const SoundRandomiser* c : w.findComponents<SoundRandomiser>(true))
            EXPECT_FALSE(c->audioArray.empty()) << where(c) << ": at least one clip";
        for (const ActionObject* c : w.findComponents<ActionObject>(true))
            if (c->Swap) {
                EXPECT_TRUE(c->SwapedObjcts.size() >= 2 && allSet(c->SwapedObjcts)) << where(c) << ": two to swap";
            }
        for (const CollectablesInventory* c : w.findComponents<CollectablesInventory>(true)) {
            // Both lists must match the slot count exactly; one entry too many fails as well.
            EXPECT_EQ(c->Collectables.size(), size_t(CollectablesInventory::kSlots)) << where(c);
            EXPECT_EQ(c->Buttons.size(), size_t(CollectablesInventory::kSlots)) << where(c);
        }
    }
}

} // namespace
} // namespace vorgo
