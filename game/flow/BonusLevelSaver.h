// Marks a bonus level as reached, which unlocks it in the menu.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class BonusLevelSaver : public Component {
public:
    void onStart() override;
    void onFrame() override;
};

} // namespace vorgo
