// Follows another object's position every frame (not its rotation).
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class StickToObject : public Component {
public:
    ObjectRef ObjectForStick;

    void onFrame() override;
};

} // namespace vorgo
