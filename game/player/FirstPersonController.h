// The player's movement on the capsule mover: walking at a fixed speed in the stick's (or
// the keys') direction, gravity, jumping and landing, head bob, pushing loose bodies, and
// the step, jump and landing sounds of the floor underfoot. Turning is ForCamRotate's job.
//
// The frame step sees landings and hands the jump request to the physics step, which moves.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "game/player/CursorLock.h"
#include "game/player/HeadBob.h"
#include "game/player/LandingBob.h"

namespace vorgo {

class AudioSource;
class DinamicJoystick;
class FloorScanner;

class FirstPersonController : public Component {
public:
    // Per-object settings
    bool PcControls = false; // keys' axes instead of the on-screen joystick
    bool m_IsWalking = true;
    float m_WalkSpeed = 3, m_RunSpeed = 6;
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 5;
    float m_StickToGroundForce = 10;
    float m_GravityMultiplier = 2;
    CursorLock m_MouseLook;
    bool m_UseHeadBob = true;
    HeadBob m_HeadBob;
    LandingBob m_JumpBob;
    float m_StepInterval = 5;
    std::vector<std::string> m_FootstepSounds, m_GrassStep, m_StoneStep, m_GroundStep;
    float VolWoodStep = 1, VolGrassStep = 1, VolStoneStep = 1, VolGroundStep = 1;
    std::string m_JumpSound, m_JumpSoundGrass, m_JumpSoundStone, m_JumpSoundGround;
    std::string m_LandSound, m_LandSoundGrass, m_LandSoundStone, m_LandSoundGround;
    bool Silent = false;
    ObjectRef FloorScanner;

    // Run-time state
    ObjectRef m_Camera;
    ComponentRef<CharacterController> m_CharacterController;
    ComponentRef<AudioSource> m_AudioSource;
    bool m_Jump = false;
    bool m_Jumping = false;
    bool m_PreviouslyGrounded = false;
    Vec2 m_Input;
    Vec3 m_MoveDir;
    CollisionFlags m_CollisionFlags = CollisionFlags::None;
    Vec3 m_OriginalCameraPosition;
    float m_StepCycle = 0, m_NextStep = 0;
    ComponentRef<DinamicJoystick> DJstick;
    float horizontal = 0, vertical = 0;
    ObjectRef Checkpoint;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onDeactivate() override;
    void onControllerColliderHit(const ControllerColliderHit& hit) override;

private:
    // The installation's choice of controls wins over the scene's PcControls.
    void applyControlScheme();
    // A click with the mouse captured presses the shared action button, if it is shown.
    void pressActionButton();
    float GetInput();
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void PlayLandingSound();
    void PlayJumpSound();
    void UpdateCameraPosition(float speed);
    // Puts the clip of each floor kind the probe shows on the source; the last one wins.
    void pickFloorClip(const std::string& wood, const std::string& grass, const std::string& stone,
                       const std::string& ground);
    const ::vorgo::FloorScanner* probe() const;
    bool grounded() const;
    float stepSpeed(float speed) const;
};

} // namespace vorgo
