// Vorgo's sight: one ray straight ahead from its object every frame; the player rig met
// first raises the brain's alarm. Its object is switched off during a chase.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"

namespace vorgo {

class EnemyVision : public Component {
  public:
    ObjectRef Enemy;             // carries the AICharacterControl to alarm
    LayerMask IgnoreRaycast = 0; // layers the ray passes through
    float Range = 20;

    // Run-time state: what the last ray met, for the debug line
    bool SeesPlayer = false;
    float HitDistance = 0;

    void onFrame() override;
};

} // namespace vorgo
