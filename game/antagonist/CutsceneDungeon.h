// The toolbox of the dungeon sequence, on the cutscene's animated object: the player meets
// Vorgo in the cellar, may attack him, is locked in and breaks out through a wall. The
// cutscene's clip events and the dialogue's answer buttons call these operations in the
// order the scene needs; the component keeps no story state of its own.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class CutsceneDungeon : public Component {
public:
    // Per-object settings
    ObjectRef Wall;            // the intact wall
    ObjectRef WallBroke;       // the broken wall, with its own controller (trigger "Do")
    ObjectRef Player;          // the player rig; optional
    ObjectRef PlayerCam;       // the rig's camera pivot
    ObjectRef DialogueCanvas;
    ObjectRef Door;            // the dungeon's exit, a level portal
    std::vector<ObjectRef> Music; // entries 0, 1 and 2

    // Run-time state
    ObjectRef UI;              // the object tagged "Controls", found before the first frame
    ObjectRef PlayerScene;     // the cutscene's figure of the player (tag "PlayerScene")
    ObjectRef PlayerSceneCam;  // its child "PlayerCameraScene"

    void onStart() override;

    void DialogueStart();
    void DialogueEnd();
    void Attack();
    void NotAttack();
    // Plays "PlayerBreakWall" from its beginning, also while it plays; the wall's action
    // object "WallBreak3" calls it.
    void PlayerBreakWall();
    void BreakWall();
    void SwapBreakWall();
    void WallBreakSpeedUp();
    void LockDoor();
    // The view goes back from the figure to the rig, then the controls come on.
    void SwapPlayers();
    void UIOn();
    void UIOff();
    void DungeonStartSave();
    void DungeonEndSave();
    void MusicOn();
    void MusicOff();
    void Music1On();
    void Music1Off();
    void Music2On();
    void Music2Off();

private:
    void fire(const char* trigger);
    void music(size_t index, bool on);
};

} // namespace vorgo
