// Clears a lock for an item the player already holds when the scene starts (a pickup
// taken later in the scene does not count: its own door list opens its doors), or, as a
// place, keeps a door unlocked only while the player stands inside it.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class Unlocker : public Component {
public:
    // Per-object settings
    bool GarageKey = false;  // the Doors on this object
    bool CrowBar = false;    // the Doors on this object
    bool HairPin = false;    // the LevelPortal on this object
    bool MysteryKey = false; // the Doors on this object
    bool LocationUnlocker = false;
    ObjectRef LinkedObject;  // the door a place governs

    void onStart() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void setLinkedLock(bool locked);
};

} // namespace vorgo
