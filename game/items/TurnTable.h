// The album viewer's idle turn: spins its object slowly about the up axis, so a model on
// show is never still, and holds while the player turns it on the turn panel (the
// ForCamRotate1 on the same object takes the spun heading over).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class Rotation_Panel;

class TurnTable : public Component {
public:
    float Speed = 25;                      // degrees a second
    ComponentRef<Rotation_Panel> TurnPanel;

    void onFrame() override;
};

} // namespace vorgo
