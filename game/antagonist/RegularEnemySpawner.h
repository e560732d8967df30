// Puts the level's Vorgo at a random spawn point before the first frame and applies the
// story conditions that keep him away or let him in later through a door.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class RegularEnemySpawner : public Component {
  public:
    // Per-object settings
    std::vector<ObjectRef> SpawnPoints;
    ObjectRef DoorSpawnPoint;
    ObjectRef SaveWorldCond; // read for StairAtticDowned and VorgoArea
    ObjectRef Inventory;     // read for GarageKey

    // Run-time state
    ObjectRef Manager;
    ObjectRef Enemy;

    void onStart() override;
    void ReleaseVorgo1Starter();

  private:
    Routine ReleaseVorgo();
    Routine ReleaseVorgo1();
    void moveVorgo(const ObjectRef& to);
};

} // namespace vorgo
