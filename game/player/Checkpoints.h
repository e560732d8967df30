// A checkpoint volume: the player passing through it makes it the place to come back to.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class Checkpoints : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
