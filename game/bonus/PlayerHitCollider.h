// The fist's hit volume (a trigger collider on the arms). While CanHit, the first box or
// bomb it meets that is "Throwing" or "PlayerBullet" is frozen in the air for 0.1 s and
// then knocked away along HitDirection's forward axis, marked as punched. One punch hits
// at most one projectile: CanHit comes back with the next ColliderOn of the arms or when
// the volume is switched on again.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class PlayerHitCollider : public Component {
  public:
    // Per-object settings
    ObjectRef FighterPlayer; // the arms, with the FirstPersonFight
    ObjectRef HitDirection;  // its forward axis is where a punched projectile flies
    ObjectRef HitEffect;     // optional: restarted at every hit
    float HitForce = 12;     // impulse given to a punched projectile

    // Run-time state
    bool CanHit = true;
    ObjectRef HittedObj; // the projectile hit last

    void onActivate() override;
    void onTriggerEnter(Collider& other) override;

  private:
    Routine FreezeMoment();
};

} // namespace vorgo
