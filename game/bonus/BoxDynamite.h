// A bomb thrown by a bomb duck. Its fuse (Timer) ends in a blast for the player wherever
// it lies ("ExplosePlayer"); punched back at a muscle duck, it goes off for the enemy on
// contact. Until it is punched it keeps the tag of its template; punched, its tag follows
// its speed: "EnemyBullet" from 5 m/s, "Throwing" below.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class BoxDynamite : public Component {
  public:
    // Per-object settings
    TemplateRef ExplosionForPlayer; // the blast of the fuse (tag "ExplosionForPlayer")
    TemplateRef ExplosionForEnemy;  // the blast on a duck (tag "ExplosionForEnemy")
    float Timer = 3;                // fuse, seconds

    // Run-time state
    bool Hitted = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

  private:
    void goOff(const TemplateRef& blast);
    Routine ExplosionDelay();
};

} // namespace vorgo
