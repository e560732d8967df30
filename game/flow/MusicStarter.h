// Switches the music on when the player walks into its trigger volume.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class MusicStarter : public Component {
public:
    ObjectRef Music;

    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
