// A bridge whose planks fall when the object "TriggerBreak" reaches its volume. Each
// plank carries a kinematic rigid body and a switched-off Debris.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class BreakByBridge : public Component {
public:
    std::vector<ObjectRef> Planks;
    ObjectRef Dust;

    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
