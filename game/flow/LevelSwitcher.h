// Switches to the area level while its object is active.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class LevelSwitcher : public Component {
public:
    ObjectRef Manager;   // the game-manager object

    void onFrame() override;
};

} // namespace vorgo
