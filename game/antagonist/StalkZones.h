// An area of a level with its own patrol: when the player walks in, Vorgo takes over the
// zone's waypoints (the zone object's direct children), unless he is chasing the player.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class StalkZones : public Component {
  public:
    std::vector<ObjectRef> Waypoints; // collected before the first frame

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
