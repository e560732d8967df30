// The end of the story: when the player walks in, the ending panel shows and the
// world is stored.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class Ending : public Component {
public:
    ObjectRef EndingPanel;
    ObjectRef manager;   // the game-manager object, found before the first frame

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
