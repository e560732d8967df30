// A pickup: the player looks at it and takes it with the action button or E. The item
// it gives is chosen by the name of its own object; it can also mark chosen doors and
// level portals of the scene as key-picked.
#pragma once

#include <vector>

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class Collectables : public Component {
public:
    // Per-object settings
    ObjectRef Player;               // the rig with the Inventory
    ObjectRef ActionButton;
    std::vector<ObjectRef> Door;    // doors and level portals to mark as key-picked
    bool notCollect = false;        // stays, gives nothing, plays nothing; the rest still runs
    TemplateRef PickUpSound;
    bool Trigger = false;           // also runs ActivateObj1 of the TriggerAction on this object
    ObjectRef Comment;

    // Run-time state
    bool Active = false;            // the view trigger is inside this pickup's volume
    ObjectRef pickUpSound;          // the last sound spawned

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();

private:
    void take();
};

} // namespace vorgo
