// Hands control back after a cutscene: while Ingage is set the player stays hidden; once
// Playeron is set the player takes the pose of the cutscene's figure of the player, and
// this teleporter switches itself off. The cutscene's animation sets the two flags.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class PlayerTeleporter : public Component {
public:
    ObjectRef Player, PlayerCam;
    ObjectRef ScenePlayer, ScenePlayerCam;
    bool Ingage = false, Playeron = false;

    void Teleport();
    void PlayerOn();
    void onFrame() override;
};

} // namespace vorgo
