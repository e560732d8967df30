// On the cannon arena's Vorgo copy, beside the brain: no sight, no patrol; the copy runs
// at the player from the moment it is spawned, its agent at 1 m/s (the spawner's speed
// multiplier on the body makes each copy faster than the last).
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class BonusVorgo : public Component {
  public:
    void onStart() override;
};

} // namespace vorgo
