// Restarts the current level a set time after Restart() (scene events call it).
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class GameManager;

class LevelRestarter : public Component {
public:
    float TimerDelay = 0;   // seconds

    ComponentRef<GameManager> manager;   // found before the first frame

    void onStart() override;
    void Restart();

private:
    Routine restartLater();
};

} // namespace vorgo
