// The player's punch in the duck arena, on the arms (with their own animation controller
// and its trigger "Hit"). The punch clip switches the fist's hit volume on and off at its
// keyed moments (ColliderOn, ColliderOff); a hit pauses the arms for a tenth of a second.
// Q punches, and so does a click on the captured view; touch controls bind a button to Hit.
// With View and Mount set, Mount (the arms, a child of the rig root) takes View's world
// pose every late frame, so the fists follow the look.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class Animator;

class FirstPersonFight : public Component {
  public:
    // Per-object settings
    ObjectRef HitCollider; // the fist's hit volume, with a PlayerHitCollider
    ObjectRef View, Mount; // optional: see above

    // Run-time state
    ComponentRef<Animator> m_Animator; // the arms' own, taken before the first frame

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    void Hit();
    // The punch clip's moments: the fist's collider on (ready to hit once) and off.
    void ColliderOn();
    void ColliderOff();
    // The hit pause: the arms at a tenth of their speed for 0.1 s.
    void SlowAnim();

  private:
    bool clickedOnView() const;
    void setCollider(bool on);
    Routine NormalizeAnimator();
};

} // namespace vorgo
