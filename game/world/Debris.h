// A loose piece that flies off along the player's view and goes 4 to 6 s after it starts
// (on its first frame, or when a breaking bridge switches it on).
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class Debris : public Component {
public:
    void onStart() override;
};

} // namespace vorgo
