// The cannon arena's start volume: everything waits until the player steps in; then the
// spawner runs, one of two music tracks plays (the other one next run) and the props'
// animations start. Once per run.
#pragma once

#include <vector>

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class BonusLevelStarter : public Component {
  public:
    // Per-object settings
    ObjectRef EnemySpawner;                // optional
    ObjectRef Music, Music1;
    std::vector<ObjectRef> AnimationObjects; // their animation controllers wait; entries may be empty
    ObjectRef VorgoPlayCam;                // optional

    // 0: Music plays next, 1: Music1; kept under "musicIndex"
    int musicIndex = 0;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

  private:
    void animate(bool on);
};

} // namespace vorgo
