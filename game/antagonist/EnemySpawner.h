// The cannon arena's source of Vorgo copies: while there is room it keeps a spawn 3 s
// away, each copy a little faster than the one before. Knock-outs free room (see
// AICharacterControl).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class EnemySpawner : public Component {
  public:
    // Per-object settings
    TemplateRef Enemy;
    TemplateRef PortalEffect;
    std::vector<ObjectRef> SpawnPoints;
    int MaxMaxEnemies = 5;
    float maxEnemies = 3;
    int currentEnemies = 0;
    float EnemyCounter = 0;

    // Run-time state
    ObjectRef enemy; // the last copy spawned

    void onFrame() override;
    void SpawnDelayStarter();
    void Spawn();

  private:
    bool room() const { return maxEnemies - 1 >= static_cast<float>(currentEnemies); }
    Routine SpawnDelay();
};

} // namespace vorgo
