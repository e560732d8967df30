// Removes its own object a set time after it starts: one-shot sounds and effects.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class ObjDestroyer : public Component {
public:
    float TimeToDestroy = 1;

    void onStart() override;
};

} // namespace vorgo
