// The collectables album, one per scene on the object tagged "Inventory": 23 slots that
// stay found for good (stored as "CollectIndex", "CollectIndex1" ... "CollectIndex22"),
// the album panel with a button for every slot found, and the viewer that shows one
// collectable's model (`ItemIndex`) with its own camera and turn panel. Slot 15, the map,
// also opens the mine: the closed door goes, the open one comes.
// The scene binds the album's buttons: each found slot's button to HideCollectables,
// Collect<k> and ShowCollectables; a close control to HideCollectables and HideInventory;
// the level's own album buttons to ShowAlbum.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class CollectablesInventory : public Component {
public:
    static constexpr int kSlots = 23;
    static constexpr int kMapSlot = 15;

    // Per-object settings
    std::vector<int> CollectIndex = std::vector<int>(kSlots, 0); // 1: found
    std::vector<ObjectRef> Collectables;       // the viewer models, by slot
    std::vector<ObjectRef> CollectableItems;   // the collectables lying in this scene, by slot; entries may be empty
    std::vector<ObjectRef> Buttons;            // the album's buttons, by slot
    ObjectRef Camera;                          // the viewer's camera
    ObjectRef ObjectTurnPan;                   // the panel that turns the viewed model
    ObjectRef InventCanvas;
    ObjectRef InventoryPan;
    int ItemIndex = 0;                         // the slot the viewer shows
    std::vector<ObjectRef> MineDoors;          // 0: the closed mine door, 1: the open one
    ObjectRef NothingFound;                    // optional: the line the album shows while no slot is found

    // State
    int ItemCount = 0;                         // slots found, read by the bonus portal
    ObjectRef Controls;                        // the on-screen controls, tag "Controls"

    void onStart() override;

    void CollectIndexSave();
    void ItemsCountUpdate();
    void ShowCollectables();
    void HideCollectables();
    void ShowInventary();
    void HideInventory();
    void MineDoorOpen();
    // The album as the level's buttons open it: the viewer on the current slot if it is
    // found, else on the first one found, so that it never shows a stranger; with none
    // found, the album and its NothingFound line.
    void ShowAlbum();
    // Registered as Collect(), Collect1() ... Collect22(): the slot the viewer shows next.
    template <int Slot>
    void CollectSlot() { ItemIndex = Slot; }

    // Marks a slot found (the taking of a collectable); a slot outside the album is ignored.
    void markFound(int slot);
    bool found(int slot) const;
    // The album panel is open: the mouse is the player's, not the look's.
    bool open() const;
};

} // namespace vorgo
