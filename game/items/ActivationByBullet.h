// A target set off by thrown objects: each fast hit ("ThrowBullet") can fire "Do" on a
// mechanism's animation controller after a delay, and can step through a sequence of
// objects (a wall intact, cracked, more cracked ...) until a chosen position fires "Do"
// and ends the sequence.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class ActivationByBullet : public Component {
public:
    ObjectRef ActivationObject;        // its Animator receives "Do"
    bool byAnimator = true;            // every hit fires "Do"
    bool swapObjects = false;          // every hit advances the sequence
    std::vector<ObjectRef> SwapedObjects;
    int SwapIndexAnimationOn = 100;    // the position that fires "Do" and stops the sequence
    int SwapIndex = 0;
    float AnimationDelayTime = 0;

    // For scene animations: the player rig goes off.
    void PlayerOff();

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    Routine fireLater();

    ComponentRef<Animator> animator_;
};

} // namespace vorgo
