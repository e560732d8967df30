// The player's side of losing, on the root of the player rig: caught by a duck tagged
// "Enemy" (frozen, turned towards the marker he left, level restarted or the lose panel
// in the cannon arena) or blown up (the death camera and the lose panel).
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class Animator;

class LosePlayer : public Component {
  public:
    // Per-object settings
    ObjectRef AnimationObj;
    ObjectRef Player; // a part of the rig taken out of play, not the rig root
    ObjectRef Manager;
    ObjectRef LosePan;
    ObjectRef Hands, PlayerCam, DieCam;

    // Run-time state
    ComponentRef<Animator> animator;
    ObjectRef manager;
    ComponentRef<Animator> animatorFade;
    ObjectRef UI;
    ObjectRef viewDirectionMarker;
    bool Catched = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

    void Die();
    void Lose();
    void ViewMarkerAssign();
    void FadeInDelayStarter();

  private:
    Routine RestartDelay();
    Routine RestartDelay1();
    Routine LosePanDelay();
    Routine FadeInDelay();
    void freeze();
};

} // namespace vorgo
