// The duck arena's start volume: the player stepping in fires "Do" on the duck
// controller's animation controller (music, Vorgo's order and the opening follow from
// there) and flips the music index shared with the cannon arena. It stays: each entry
// flips and fires again.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class BonusLevelStarter2 : public Component {
  public:
    int musicIndex = 0;       // kept under "musicIndex"
    ObjectRef DuckController; // found by name before the first frame

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
