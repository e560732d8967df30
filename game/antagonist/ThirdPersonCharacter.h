// The walking body of Vorgo and the ducks: turns towards the move vector it is given and
// walks along its own facing, drives the walking animation and drops footsteps.
//
// Move(v): v is a world-space velocity (the navigation agent's desired velocity); its
// length, capped at 1, is the walking amount the animation shows ("Forward", "Turn",
// "OnGround"). The body walks at |v| times m_MoveSpeedMultiplier along the part of v that
// lies ahead of it, so it slows while it turns. It moves the object itself: through the
// rigid body's velocity when the object has a moving one (gravity and walls stay the
// physics' business; in the air it is not steered), otherwise by moving the transform.
// The brain keeps the navigation agent off the object (see AICharacterControl).
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class FloorScanner;
class Rigidbody;

class ThirdPersonCharacter : public Component {
  public:
    // Stock walking settings
    float m_MovingTurnSpeed = 360;     // degrees per second per radian of error, walking
    float m_StationaryTurnSpeed = 180; // the same, standing
    float m_GravityMultiplier = 2;     // extra pull while in the air
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    float m_GroundCheckDistance = 0.3f;

    // Additions
    bool Creature = false;
    bool Lady = false;
    std::vector<TemplateRef> FootStep; // wooden floor, grass
    ObjectRef FloorScanner;
    float StepRate = 0.5f;
    float Stepcounter = 0;
    ObjectRef footStep;

    // Run-time state
    bool m_IsGrounded = true;
    float m_ForwardAmount = 0;
    float m_TurnAmount = 0;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Move(Vec3 move, bool crouch, bool jump);

  private:
    bool checkGround();
    void footsteps(float moveLength);

    Rigidbody* body();
    ::vorgo::FloorScanner* probe();

    ComponentRef<Animator> animator_;
    Animator::Param forward_{"Forward"}, turn_{"Turn"}, onGround_{"OnGround"};
    ComponentRef<Rigidbody> body_; // found again once gone
    ObjectRef probeObject_;        // the FloorScanner object that probe_ was found on
    ComponentRef<::vorgo::FloorScanner> probe_;
};

} // namespace vorgo
