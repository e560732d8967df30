// Restarts the current level the moment its object first becomes active.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class GameManager;

class Restarter : public Component {
public:
    ComponentRef<GameManager> manager;

    void onStart() override;
};

} // namespace vorgo
