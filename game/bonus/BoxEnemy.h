// A box thrown by a muscle duck. Its tag says what it is, from its speed: below 5 m/s
// "Throwing" (harmless, can be punched), faster "PlayerBullet" (deadly to the player) or,
// once the player punched it, "EnemyBullet" (deadly to muscle ducks). It breaks into
// Debris on what it kills; unbroken, it is gone after TimeToDestroy seconds.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class BoxEnemy : public Component {
  public:
    // Per-object settings
    TemplateRef Debris;       // the broken box
    float TimeToDestroy = 8; // lifetime of an unbroken box

    // Run-time state
    bool Hitted = false; // the player punched it
    Vec3 PosStart;       // where it was when it was punched

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

  private:
    void breakUp();
    Routine DestroyDelay();
};

} // namespace vorgo
