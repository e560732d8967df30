// The world flags: changes the player made to the world (a closet knocked over, a door
// opened, the car gone), kept in the stored settings and put back into the scene each
// time it is loaded. Sits on the game-manager object of every story scene.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class SaveWorldCondition : public Component {
public:
    // World flags, 0 or 1, each stored under its own name
    int WakeUpScene = 0;
    int ClosetFalled = 0;
    int OwnerRoomOpened = 0;
    int StairAtticDowned = 0;
    int VorgoReleased = 0;
    int VorgoReleased1 = 0;
    int WindowStone = 0;
    int CarEscaped = 0;
    int CloseBoardsItem = 0;
    int BridgeBoards = 0;
    int VorgoArea = 0;
    int AfterCrashScenePlayed = 0;
    int BandageCutted = 0;
    int BirdHouseOpened = 0;
    int FenceCloset = 0;

    // The scene objects the restore switches; any may be empty
    ObjectRef GarageKey, GarageKeyClone;
    ObjectRef ShedWakeUpScene, ShedDoor, ShedTable;
    ObjectRef ClosetFall, ClosetExit;
    ObjectRef OwnerRoomDoorClose, OwnerRoomDoorOpen;
    ObjectRef StairAttic, StairAtticDown;
    ObjectRef CarEscape1, CarEscape2;
    ObjectRef CloseBoards, ClosetTrigger;
    ObjectRef bridgeBoards;
    std::vector<ObjectRef> Bandage;         // before, after the cut
    std::vector<ObjectRef> BirdHouseGates;  // closed, open
    std::vector<ObjectRef> FenceClosets;    // 0, 1 hidden; 2, 3 shown; 4 its animation stopped
    std::vector<ObjectRef> DungeonParts;    // entry 6 is the spawn point inside the dungeon

    ObjectRef Player;                       // found before the first frame

    void onCreate() override;
    void onStart() override;

    void SaveWorld();
    void WakeUped();
    void closetFalled();
    void OwnerRoomOpen();
    void OwnerRoomOpenSave();
    void DoStairAtticDown();
    void ReleaseVorgo();
    void ReleaseVorgo1();
    void CloseBoardsItemSave();
    void BridgeBoardsSave();
    void FenceClosetSave();
    void afterCrashScenePlayed();
    void DungeonStartSave();
    void DungeonEndSave();
    void DungeonLoad();

private:
    int* flag(const char* key);
    void store(const char* key, int value);
};

} // namespace vorgo
