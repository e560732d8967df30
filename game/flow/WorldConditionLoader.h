// Restores the window stone from the world flags and the garage key: on an object named
// "WindowStone", it switches its two objects once the key is held.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class WorldConditionLoader : public Component {
public:
    ObjectRef ActiveObject, DeactiveObject;

    // Found before the first frame
    ObjectRef Player, manager;

    void onStart() override;
};

} // namespace vorgo
