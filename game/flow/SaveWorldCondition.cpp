/*
 * Reads the world flags from the store on creation and, on start, switches pairs of scene objects
 * to match them, finishing with the dungeon's own progress value. During play the methods either
 * change a flag in memory alone or also store it at once; SaveWorld writes the listed flags
 * together. A change made in memory is lost with the scene unless a save follows, and the objects
 * themselves are switched only by the restore.
 */
#include "game/flow/SaveWorldCondition.h"

#include <cstring>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/keys.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/ByName.h"
#include "game/items/Inventory.h"

namespace vorgo {

namespace {

// A list shorter than the scene should give skips what is missing rather than reading
// past its end.
ObjectRef entry(const std::vector<ObjectRef>& list, size_t i) { return i < list.size() ? list[i] : ObjectRef(); }

} // namespace

// Maps a stored name to the member that holds it. Callers dereference the result unchecked, so
// every key in keys::worldFlags and keys::worldSave needs an entry here; a new flag has to be
// added to this table as well as to those lists.
int* SaveWorldCondition::flag(const char* key) {
    const std::pair<const char*, int SaveWorldCondition::*> flags[] = {
        {"WakeUpScene", &SaveWorldCondition::WakeUpScene},
        {"ClosetFalled", &SaveWorldCondition::ClosetFalled},
        {"OwnerRoomOpened", &SaveWorldCondition::OwnerRoomOpened},
        {"StairAtticDowned", &SaveWorldCondition::StairAtticDowned},
        {"VorgoReleased", &SaveWorldCondition::VorgoReleased},
        {"VorgoReleased1", &SaveWorldCondition::VorgoReleased1},
        {"WindowStone", &SaveWorldCondition::WindowStone},
        {"CarEscaped", &SaveWorldCondition::CarEscaped},
        {"CloseBoardsItem", &SaveWorldCondition::CloseBoardsItem},
        {"BridgeBoards", &SaveWorldCondition::BridgeBoards},
        {"VorgoArea", &SaveWorldCondition::VorgoArea},
        {"AfterCrashScenePlayed", &SaveWorldCondition::AfterCrashScenePlayed},
        {"BandageCutted", &SaveWorldCondition::BandageCutted},
        {"BirdHouseOpened", &SaveWorldCondition::BirdHouseOpened},
        {"FenceCloset", &SaveWorldCondition::FenceCloset},
    };
    for (auto& [name, field] : flags)
        if (std::strcmp(name, key) == 0) return &(this->*field);
    return nullptr;
}

// Each call flushes, so a value is written out before the next one is set; without a store it does
// nothing and the flag lives only in memory.
void SaveWorldCondition::store(const char* key, int value) {
    if (Store* s = world().services().store) {
        s->setInt(key, value);
        s->flush();
    }
}

void SaveWorldCondition::onCreate() {
    Store* s = world().services().store;
    if (!s) return;
    // A key that was never stored leaves the member at the value set on the object, 0 unless the
    // scene says otherwise.
    for (const char* key : keys::worldFlags)
        if (s->hasKey(key)) *flag(key) = s->getInt(key);
}

void SaveWorldCondition::onStart() {
    GameObject* player = world().findWithTag(tags::Player);
    // Kept first because DungeonLoad, called at the end, moves the player through this reference.
    Player = player;
    Inventory* inv = player ? player->getComponent<Inventory>() : nullptr;
    // The garage key has no world flag: the count in the player's inventory decides whether the
    // original or the clone is shown.
    if (inv && inv->GarageKey == 1) {
        setShown(GarageKey, false);
        setShown(GarageKeyClone, true);
    }
    // Any stored value but 0 counts as played.
    if (WakeUpScene == 0) {
        // The scene that plays on waking is shown in place of the shed's door and table while the
        // flag is still 0.
        setShown(ShedWakeUpScene, true);
        setShown(ShedDoor, false);
        setShown(ShedTable, false);
    }
    // This and the flags below count only when exactly 1; any other value leaves the scene as it
    // was built.
    if (ClosetFalled == 1) {
        setShown(ClosetFall, false);
        setShown(ClosetExit, true);
    }
    if (OwnerRoomOpened == 1) {
        setShown(OwnerRoomDoorClose, false);
        setShown(OwnerRoomDoorOpen, true);
    }
    if (StairAtticDowned == 1) {
        setShown(StairAttic, false);
        setShown(StairAtticDown, true);
    }
    if (CarEscaped == 1) {
        setShown(CarEscape1, false);
        setShown(CarEscape2, true);
        // Until it has run once, the after-crash cutscene plays at every load.
        if (AfterCrashScenePlayed == 0)
            if (GameObject* cut = world().find(names::CutScenes))
                if (GameObject* after = cut->findChild(names::AfterCrash)) after->setActive(true);
    }
    if (CloseBoardsItem == 1) {
        setShown(CloseBoards, false);
        setShown(ClosetTrigger, true);
    }
    if (BridgeBoards == 1) setShown(bridgeBoards, false);
    // Being in this scene is what sets the flag. It changes in memory only, so it reaches the
    // store with a later SaveWorld, provided that list holds it.
    if (SceneLoader* scenes = world().services().scenes; scenes && scenes->currentName() == scenes::ShedAndArea)
        VorgoArea = 1;
    // The list is optional, and entry covers one that is too short: with a single object, that one
    // is hidden and nothing takes its place.
    if (BandageCutted == 1 && !Bandage.empty()) {
        setShown(entry(Bandage, 0), false);
        setShown(entry(Bandage, 1), true);
    }
    if (BirdHouseOpened == 1 && !BirdHouseGates.empty()) {
        setShown(entry(BirdHouseGates, 0), false);
        setShown(entry(BirdHouseGates, 1), true);
    }
    if (FenceCloset == 1 && !FenceClosets.empty()) {
        if (GameObject* o = entry(FenceClosets, 4).get())
            // The animation controller is reached by name: it lives in the animation module.
            if (Component* anim = byname::find(o, "Animator")) anim->setEnabled(false);
        setShown(entry(FenceClosets, 0), false);
        setShown(entry(FenceClosets, 1), false);
        setShown(entry(FenceClosets, 2), true);
        setShown(entry(FenceClosets, 3), true);
    }
    // Comes last, since it may switch the player off and on and needs the Player reference set
    // above.
    DungeonLoad();
}

// The stored value is 1 once the dungeon has been started and 2 once it has been finished; 0 or no
// value leaves the parts as the scene has them. Parts 0 and 7 are shown for 1, part 0 alone for 2,
// and only 1 moves the player.
void SaveWorldCondition::DungeonLoad() {
    Store* s = world().services().store;
    int d = s ? s->getInt(keys::DungeonSave, 0) : 0;
    if (d <= 0 || DungeonParts.empty()) return;
    // Hiding everything first means only the parts named below can be left visible, whatever the
    // scene had switched on.
    for (const ObjectRef& part : DungeonParts) setShown(part, false);
    setShown(entry(DungeonParts, 0), true);
    setShown(entry(DungeonParts, 7), true);
    if (d == 2) {
        setShown(entry(DungeonParts, 7), false);
        return;
    }
    if (d != 1) return;
    GameObject* player = Player.get();
    // The loop above has hidden this entry too; only its position and rotation are used, so it can
    // stay hidden.
    GameObject* spawn = entry(DungeonParts, 6).get();
    if (!player || !spawn) return;
    // Off while moved, as the game manager places it.
    player->setActive(false);
    player->transform().setPosition(spawn->transform().position());
    player->transform().setRotation(spawn->transform().rotation());
    player->setActive(true);
}

// Writes the members as they are now, so flags changed only in memory are stored here along with
// the rest.
void SaveWorldCondition::SaveWorld() {
    for (const char* key : keys::worldSave) store(key, *flag(key));
}

// Member and store change together; with the store alone, a later SaveWorld could put the old
// value back.
void SaveWorldCondition::WakeUped() {
    WakeUpScene = 1;
    store("WakeUpScene", 1);
}

// This and the next setters, apart from OwnerRoomOpenSave, touch memory only. They neither store
// the flag nor switch the scene's objects.
void SaveWorldCondition::closetFalled() { ClosetFalled = 1; }
void SaveWorldCondition::OwnerRoomOpen() { OwnerRoomOpened = 1; }
// Stores the flag as it stands, so OwnerRoomOpen has to come first; otherwise a 0 is written.
void SaveWorldCondition::OwnerRoomOpenSave() { store("OwnerRoomOpened", OwnerRoomOpened); }
void SaveWorldCondition::DoStairAtticDown() { StairAtticDowned = 1; }
void SaveWorldCondition::ReleaseVorgo() { VorgoReleased = 1; }
void SaveWorldCondition::ReleaseVorgo1() { VorgoReleased1 = 1; }

// Stores this one flag without touching the others, so changes still waiting in memory keep
// waiting for SaveWorld.
void SaveWorldCondition::CloseBoardsItemSave() {
    CloseBoardsItem = 1;
    store("CloseBoardsItem", 1);
}

void SaveWorldCondition::BridgeBoardsSave() {
    BridgeBoards = 1;
    store("BridgeBoards", 1);
}

void SaveWorldCondition::FenceClosetSave() {
    FenceCloset = 1;
    store("FenceCloset", 1);
}

// Goes through SaveWorld, so the other listed flags are stored at the same moment.
void SaveWorldCondition::afterCrashScenePlayed() {
    AfterCrashScenePlayed = 1;
    SaveWorld();
}

// The dungeon's progress has no member here, so it goes straight to the store and SaveWorld's
// members cannot overwrite it. DungeonLoad reads it back at the next start.
void SaveWorldCondition::DungeonStartSave() { store(keys::DungeonSave, 1); }
void SaveWorldCondition::DungeonEndSave() { store(keys::DungeonSave, 2); }

namespace {
using S = SaveWorldCondition;
const Registration reg = registerComponent<S>("SaveWorldCondition", [](auto& t) {
    t.field("WakeUpScene", &S::WakeUpScene);
    t.field("ClosetFalled", &S::ClosetFalled);
    t.field("OwnerRoomOpened", &S::OwnerRoomOpened);
    t.field("StairAtticDowned", &S::StairAtticDowned);
    t.field("VorgoReleased", &S::VorgoReleased);
    t.field("VorgoReleased1", &S::VorgoReleased1);
    t.field("WindowStone", &S::WindowStone);
    t.field("CarEscaped", &S::CarEscaped);
    t.field("CloseBoardsItem", &S::CloseBoardsItem);
    t.field("BridgeBoards", &S::BridgeBoards);
    t.field("VorgoArea", &S::VorgoArea);
    t.field("AfterCrashScenePlayed", &S::AfterCrashScenePlayed);
    t.field("BandageCutted", &S::BandageCutted);
    t.field("BirdHouseOpened", &S::BirdHouseOpened);
    t.field("FenceCloset", &S::FenceCloset);
    t.field("GarageKey", &S::GarageKey);
    t.field("GarageKeyClone", &S::GarageKeyClone);
    t.field("ShedWakeUpScene", &S::ShedWakeUpScene);
    t.field("ShedDoor", &S::ShedDoor);
    t.field("ShedTable", &S::ShedTable);
    t.field("ClosetFall", &S::ClosetFall);
    t.field("ClosetExit", &S::ClosetExit);
    t.field("OwnerRoomDoorClose", &S::OwnerRoomDoorClose);
    t.field("OwnerRoomDoorOpen", &S::OwnerRoomDoorOpen);
    t.field("StairAttic", &S::StairAttic);
    t.field("StairAtticDown", &S::StairAtticDown);
    t.field("CarEscape1", &S::CarEscape1);
    t.field("CarEscape2", &S::CarEscape2);
    t.field("CloseBoards", &S::CloseBoards);
    t.field("ClosetTrigger", &S::ClosetTrigger);
    // Differs from the flag BridgeBoards only in its first letter: this is the object to hide, the
    // other is the number.
    t.field("bridgeBoards", &S::bridgeBoards);
    t.field("Bandage", &S::Bandage);
    t.field("BirdHouseGates", &S::BirdHouseGates);
    t.field("FenceClosets", &S::FenceClosets);
    t.field("DungeonParts", &S::DungeonParts);
    t.field("Player", &S::Player);
    // Case matters in these names: closetFalled is the operation, while ClosetFalled is the field
    // registered above.
    const std::pair<const char*, void (S::*)()> ops[] = {
        {"SaveWorld", &S::SaveWorld},
        {"WakeUped", &S::WakeUped},
        {"closetFalled", &S::closetFalled},
        {"OwnerRoomOpen", &S::OwnerRoomOpen},
        {"OwnerRoomOpenSave", &S::OwnerRoomOpenSave},
        {"DoStairAtticDown", &S::DoStairAtticDown},
        {"ReleaseVorgo", &S::ReleaseVorgo},
        {"ReleaseVorgo1", &S::ReleaseVorgo1},
        {"CloseBoardsItemSave", &S::CloseBoardsItemSave},
        {"BridgeBoardsSave", &S::BridgeBoardsSave},
        {"FenceClosetSave", &S::FenceClosetSave},
        {"afterCrashScenePlayed", &S::afterCrashScenePlayed},
        {"DungeonStartSave", &S::DungeonStartSave},
        {"DungeonEndSave", &S::DungeonEndSave},
        {"DungeonLoad", &S::DungeonLoad},
    };
    for (auto& [name, fn] : ops) t.op(name, fn);
});
} // namespace

} // namespace vorgo
