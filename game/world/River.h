// A stretch of water whose current pushes floating things along the object's facing; the
// object's height is their water surface. Its trigger volume carries the tag "River".
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class River : public Component {
public:
    float RiverPower = 0; // force of the current, per floating object
};

} // namespace vorgo
