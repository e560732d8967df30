// On an interactive scene object: when the player uses it, records which change of the
// world it stands for on the game manager's SaveWorldCondition and saves the world. The
// visible change is the object's own interaction, listening to the same press.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class SaveWorldCondition;

class SaveWorldConditionActivator : public Component {
public:
    // Per-object settings
    ObjectRef Player;   // the rig, for its Inventory
    bool ClosetFall = false;
    bool OwnerRoomOpen = false;
    bool StairAtticDown = false;
    bool StoneFromWindow = false;
    bool CarEscaped = false;   // needs the CarInGarage on this object: tank full, gate marker shown
    bool DungeonEnd = false;

    // Run-time state
    bool Active = false;
    ObjectRef ActionButton;
    ObjectRef manager;   // the game-manager object

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();
    void birdHouseOpen();
    void FenceClosetSave();

private:
    SaveWorldCondition* condition();
    bool carReady() const;
};

} // namespace vorgo
