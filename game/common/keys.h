// Every key of the stored settings: the whole save format of the game.
#pragma once

#include <array>

namespace vorgo::keys {

// Game flow
inline constexpr const char* levelmanager = "levelmanager";
inline constexpr const char* newGameStarted = "newGameStarted";
inline constexpr const char* PortalIndex = "PortalIndex";
inline constexpr const char* looksens = "looksens";           // float

// Bonus levels
inline constexpr const char* BonusLevelSave = "BonusLevelSave";
inline constexpr const char* BonusLevelSave2 = "BonusLevelSave2";
inline constexpr const char* musicIndex = "musicIndex";
// Read and written by Record. With another string here, a best run already stored would no longer
// be found and the count would start from the scene's setting.
inline constexpr const char* recordCounter = "recordCounter";
// Separate from recordCounter, so the two arenas' records do not overwrite each other.
inline constexpr const char* KilledDuckRecord = "KilledDuckRecord";

// Inventory, in the order they are saved and read
inline constexpr std::array<const char*, 7> inventory = {"GarageKey", "CrowBar", "HairPin", "Canister",
                                                         "GardenScissors", "DamagedHand", "MysteryKey"};
// These seven repeat the strings of the inventory array, which does not use the constants: a
// changed key must be changed in both places. They stand in the array's order, from GarageKey at 0
// to MysteryKey at 6.
inline constexpr const char* GarageKey = "GarageKey";
inline constexpr const char* CrowBar = "CrowBar";
inline constexpr const char* HairPin = "HairPin";
inline constexpr const char* Canister = "Canister";
inline constexpr const char* GardenScissors = "GardenScissors";
inline constexpr const char* DamagedHand = "DamagedHand";
inline constexpr const char* MysteryKey = "MysteryKey";

// Collectables album: entry 0 is "CollectIndex", entry i is "CollectIndex<i>"
inline constexpr std::array<const char*, 23> collectables = {
    "CollectIndex",   "CollectIndex1",  "CollectIndex2",  "CollectIndex3",  "CollectIndex4",  "CollectIndex5",
    "CollectIndex6",  "CollectIndex7",  "CollectIndex8",  "CollectIndex9",  "CollectIndex10", "CollectIndex11",
    "CollectIndex12", "CollectIndex13", "CollectIndex14", "CollectIndex15", "CollectIndex16", "CollectIndex17",
    "CollectIndex18", "CollectIndex19", "CollectIndex20", "CollectIndex21", "CollectIndex22"};

// World condition: the fifteen flags in reading order, then the dungeon mark
inline constexpr std::array<const char*, 15> worldFlags = {
    "WakeUpScene",   "ClosetFalled",    "OwnerRoomOpened", "StairAtticDowned", "VorgoReleased",
    "VorgoReleased1", "WindowStone",    "CarEscaped",      "CloseBoardsItem",  "BridgeBoards",
    "VorgoArea",     "AfterCrashScenePlayed", "BandageCutted", "BirdHouseOpened", "FenceCloset"};
// What a world save writes, in this order
inline constexpr std::array<const char*, 12> worldSave = {
    "ClosetFalled", "OwnerRoomOpened", "StairAtticDowned", "VorgoReleased", "VorgoReleased1", "WindowStone",
    "CarEscaped",   "AfterCrashScenePlayed", "CloseBoardsItem", "BridgeBoards", "VorgoArea", "BirdHouseOpened"};
// In none of the arrays, so a loop over worldFlags or worldSave passes it by. worldSave itself
// holds 12 of the 15 flags: WakeUpScene, BandageCutted and FenceCloset are left out.
inline constexpr const char* DungeonSave = "DungeonSave";

// Language
inline constexpr const char* Language = "Language";
inline constexpr const char* checkDeviceLanguage = "checkDeviceLanguage";

// Story choices
inline constexpr const char* AttackVorgoDungeon = "AttackVorgoDungeon";
inline constexpr const char* DungeonAnswInteresting = "DungeonAnswInteresting";

// Built from the constants above, so a changed key carries over by itself. The size is written by
// hand: one key too many does not compile, while a size larger than the list leaves null pointers
// at the end. looksens is a float, so one typed read does not fit the whole group.
inline constexpr std::array<const char*, 4> gameFlow = {levelmanager, newGameStarted, PortalIndex, looksens};
// Inside vorgo::keys this name hides the namespace vorgo::bonus.
inline constexpr std::array<const char*, 5> bonus = {BonusLevelSave, BonusLevelSave2, musicIndex, recordCounter,
                                                     KilledDuckRecord};
// Differs from the key Language only in its first letter's case.
inline constexpr std::array<const char*, 2> language = {Language, checkDeviceLanguage};
inline constexpr std::array<const char*, 2> story = {AttackVorgoDungeon, DungeonAnswInteresting};

} // namespace vorgo::keys
