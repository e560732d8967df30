// A pressure spot: a slow loose object ("Throwing") that comes onto it fires "Do" on a
// mechanism's animation controller; a fast one, tagged "ThrowBullet" then, does not.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class ActivatingByGrabedObj : public Component {
public:
    ObjectRef ActivationObject; // its Animator receives "Do"

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    ComponentRef<Animator> animator_;
};

} // namespace vorgo
