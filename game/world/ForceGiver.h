// Jumps out at its start: a hop up, then a shove forward, both in its own axes.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class ForceGiver : public Component {
public:
    void onStart() override;
};

} // namespace vorgo
