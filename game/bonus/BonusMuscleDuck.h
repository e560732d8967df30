// A muscle duck of the duck arena (a bomb duck with BombDuck set), walked by the brain
// AICharacterControl at the player: it stops at a distance drawn from
// [MinDistance, MaxDistance], takes a box (or a bomb) and throws it, turning towards the
// player while a throw is under way, again after every pause [MinPauseThrow,
// MaxPauseThrow] while the player stays within reach. Its animation drives the throw
// through the operations below.
//
// Killed (Die) by a box punched back or by the blast of a bomb punched back, it drops as a
// rag doll: the bones of BoneRigidBodies (linked by CharacterJoints) fall under physics,
// the death blow thrown into bones 5, 6 and 9, and the duck is removed 5 s later; it still
// counts as a muscle duck until then. While it lives its bones are kinematic, without
// gravity and take part in no collisions (they sit inside the duck's own capsule).
// A blast death may slow the game down for a moment (SlowMoChance, percent).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class AICharacterControl;
class Animator;
class Rigidbody;

class BonusMuscleDuck : public Component {
  public:
    // Per-object settings
    float MinDistance = 4, MaxDistance = 7; // the stop distance is drawn from here
    float rotationSpeed = 2;                // turning towards the player during a throw
    ObjectRef Box, Bomb;                    // in the duck's hands
    TemplateRef BoxPref, BombPref;          // the thrown box (BoxEnemy) and bomb (BoxDynamite)
    bool BombDuck = false;
    ObjectRef ThrowPoint; // where the projectile starts; its forward is the throw direction
    std::vector<ComponentRef<Rigidbody>> BoneRigidBodies; // 10 or more; 5, 6 and 9 take the blow
    float MinPauseThrow = 2, MaxPauseThrow = 4;
    int SlowMoChance = 30;

    // Run-time state
    float StopDistance = 0;
    float distance = 0;
    bool inRange = false;
    bool ThrowProgress = false; // set and cleared by the throw animation
    bool PausedThrow = false;
    float ThrowForce = 0;
    Vec3 DieDirection;
    ObjectRef PlayerBullet; // the box that killed it
    float Speed = 1;        // walking speed
    ObjectRef Player;
    ComponentRef<Animator> animator;
    ComponentRef<AICharacterControl> brain;
    ObjectRef DuckController;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onDeactivate() override;
    void onRemove() override;

    // Called by a box punched back and by the duck's own blast handler.
    void Die();
    bool dead() const { return dead_; }

    // The animation's moments.
    void BoxInHandOn();
    void ThrowProgressOn() { ThrowProgress = true; }
    void ThrowProgressOff() { ThrowProgress = false; }
    void ThrowAnim();
    void ToIdle();
    void TrueThrow();
    void SetDistance();
    void ExplosionImpulse();

  private:
    void setAgentSpeed(float s);
    void bonesOn();
    void deathImpulse(int upFrom, int upTo, int dirFrom, int dirTo);
    Rigidbody* bone(size_t i) const;
    void endSlowMotion();
    Routine PauseThrow();
    Routine SlowMotion();

    bool dead_ = false;
    bool slowing_ = false; // its slow-motion routine has started and not ended
};

} // namespace vorgo
