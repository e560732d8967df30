// Never lower than the active terrain under it: raised onto the ground when it sinks in.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class NotFallUnderTerrain : public Component {
public:
    void onFrame() override;
};

} // namespace vorgo
