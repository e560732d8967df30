// A ball or box that the player kicks with the action button (or E) while looking at it:
// an impulse along the facing of `Cannon`.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class ForceKick : public Component {
public:
    ObjectRef ActionButton; // may be empty
    ObjectRef Cannon;       // its forward is the kick's direction
    float ShotForce = 0;
    ObjectRef PlayerView; // may be empty; the view trigger must not shove the object

    bool Active = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();
};

} // namespace vorgo
