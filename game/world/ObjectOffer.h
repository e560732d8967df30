// Removes its own object `Timer` seconds after it starts.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class ObjectOffer : public Component {
public:
    float Timer = 0;

    void onStart() override;
};

} // namespace vorgo
