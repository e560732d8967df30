// The player's cannon in the arena: Shoot() launches a copy of the projectile from the
// muzzle and hides the fire button for FireRate seconds. Left Alt fires at any time; on a
// desktop a left click on the captured view fires too, like a press of the button.
//
// The cannon hangs on the rig root and turns with the view: each late frame `Mount`
// takes the world pose of `View` (the camera pivot), so the barrel points where the
// player looks.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class CannonPlayer : public Component {
  public:
    // Per-object settings
    ObjectRef Cannon;      // the muzzle: where and along what the projectile leaves
    TemplateRef Bullet;    // the projectile, with a rigid body and a Bullet
    ObjectRef ShootButton; // the on-screen fire button
    float FireRate = 0.5f; // s the button stays hidden after a shot
    float ShotForce = 100; // launch impulse
    ObjectRef View;        // optional: the view the cannon follows...
    ObjectRef Mount;       // ...and the object that follows it

    // State
    ObjectRef bullet; // the last projectile fired

    void onFrame() override;
    void onLateFrame() override;

    void Shoot();

  private:
    Routine ButtonBack();
    bool clickedOnView() const;
};

} // namespace vorgo
