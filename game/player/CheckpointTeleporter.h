// A volume the player must not stay in (water, a pit): behind a black-screen fade it
// puts the player back at the last checkpoint passed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class CheckpointTeleporter : public Component {
public:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

    // State, public for the tests and the command line's prints.
    ObjectRef Player, PlayerCam;
    ObjectRef BlackScreen; // the child "Canvas", with the fade animation

private:
    Routine backToCheckpoint(ObjectRef player);
};

} // namespace vorgo
