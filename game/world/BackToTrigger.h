// Keeps its object near a zone: once it strays more than 0.5 outside the zone's collider
// it is put back on the zone's surface.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class BackToTrigger : public Component {
public:
    ObjectRef triggerZone; // an object with a collider; may be empty

    void onFrame() override;
};

} // namespace vorgo
