// Marks an object the player can take a rock from; the grab logic spawns a copy of
// `Ammo` into the hand.
#pragma once

#include "engine/core/component.h"
#include "engine/core/services.h"

namespace vorgo {

class RockAmmo : public Component {
public:
    TemplateRef Ammo;

    // Bound in scenes; taking the rock is the grab logic's job.
    void GrabAmmo() {}
};

} // namespace vorgo
