// The floor probe under the player: a short ray down tells which of the four floor kinds
// is underfoot. Over a gap the last kind found stays.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class FloorScanner : public Component {
public:
    float Range = 1.5f;
    bool WoodFloor = false, GrassFloor = false, StoneFloor = false, GroundFloor = false;

    void onFrame() override;
};

} // namespace vorgo
