// A door, gate or passage to another story scene, used with the action button. Passing
// it stores the spawn index, the level index, the items and the world flags, then loads
// the target scene. It may be locked until its key is picked up.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class GameManager;

class LevelPortal : public Component {
public:
    // Per-object settings
    ObjectRef Hint;            // shown when locked and used without the key
    TemplateRef OpenSound;
    ObjectRef LoadPan;
    bool Locked = false;
    bool pickedKey = false;    // set by pickups of this scene; not stored
    int LevelManager = 0;      // scene index of the target; the level index stored is one less
    int PortalIndex = 0;       // spawn point in the target scene
    // The collectables a "BonusPortal" wants found before it opens.
    static constexpr int kBonusCollectables = 0;
    ObjectRef Player;          // empty: the object tagged "Player"

    // Run-time state
    bool Active = false;
    ObjectRef ActionButton;
    ObjectRef manager;         // the game-manager object

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();
    void SavePosition();
    void BackToHausButton();

private:
    GameManager* gameManager() const;
    int collectablesFound() const;  // the album's ItemCount
    void savePortalIndex();   // P
    void saveLevel();         // L
    void fireDo();            // D
    void saveInventory();     // I
    void saveWorld();         // W
    void switchLevel();       // S
    void openSound();
    Routine levelSwitch();
    Routine hideHint();
};

} // namespace vorgo
