/*
 * Each physics step turns the input into a heading along the ground, joins it with the vertical
 * speed kept in m_MoveDir.y, and moves the capsule. The step cycle and the camera follow after the
 * move, because both read the velocity it leaves behind. The frame step compares the grounded
 * state with that of the frame before to find landings and walked-off edges. Both steps write
 * m_Jump, m_Jumping, m_MoveDir.y and m_NextStep, so a change to one of these has to be checked
 * against both.
 */
#include "game/player/FirstPersonController.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "game/common/tags.h"
#include "game/items/ActionButton.h"
#include "game/player/DinamicJoystick.h"
#include "game/player/FloorScanner.h"

namespace vorgo {

void FirstPersonController::onStart() {
    m_CharacterController = gameObject().getComponent<CharacterController>();
    GameObject* camera = world().findWithTag(tags::MainCamera);
    m_Camera = camera;
    if (camera) {
        // The resting height, which UpdateCameraPosition returns to whenever the player stands
        // still or is in the air.
        m_OriginalCameraPosition = camera->transform().localPosition();
        m_HeadBob.Setup(camera->transform(), m_StepInterval);
    }
    m_StepCycle = 0;
    // Both marks are 0 here, so the first bit of walking passes m_NextStep and sounds a step,
    // unless a landing has pushed the mark to 0.5 before that.
    m_NextStep = m_StepCycle / 2;
    m_Jumping = false;
    m_AudioSource = gameObject().getComponent<AudioSource>();
    m_MouseLook.Init(transform(), camera ? camera->transform() : transform());
    // The joystick may still be hidden by its JoystickUpper.
    DJstick = world().findComponent<DinamicJoystick>(true);
    // Has to follow the DJstick lookup: the desktop scheme hides the joystick through that
    // reference.
    applyControlScheme();
}

void FirstPersonController::applyControlScheme() {
    switch (world().services().settings.controls) {
    case ControlScheme::Scene:
        // PcControls keeps the value it was loaded with, and the cursor lock is left as it is.
        return;
    case ControlScheme::Desktop: {
        PcControls = true;
        // Where the window can capture the mouse, a click on the view captures it for
        // looking; headless runs keep the lock off and play as they always did.
        const Input* input = world().services().input;
        m_MouseLook.SetCursorLock(input && input->cursor().supported());
        // Keys walk; a joystick ring popping up under the mouse would only be in the way.
        if (DinamicJoystick* stick = DJstick.get()) stick->gameObject().setActive(false);
        return;
    }
    case ControlScheme::Touch:
        PcControls = false;
        m_MouseLook.SetCursorLock(false);
        return;
    }
}

// A missing mover counts as being in the air.
bool FirstPersonController::grounded() const {
    CharacterController* cc = m_CharacterController.get();
    return cc && cc->isGrounded();
}

void FirstPersonController::onFrame() {
    const Input* input = world().services().input;
    // The press is seen for one frame, which may have no physics step in it, so it is held until a
    // grounded physics step spends it. A press made in mid-air therefore jumps on touching down.
    if (!m_Jump) m_Jump = input && input->getButtonDown("Jump");

    bool now = grounded();
    // With m_PreviouslyGrounded starting out false, a player placed on the floor also lands once,
    // dip and sound included, on the first grounded frame.
    if (!m_PreviouslyGrounded && now) {
        startRoutine(m_JumpBob.DoBobCycle(world().time()));
        PlayLandingSound();
        m_MoveDir.y = 0;
        m_Jumping = false;
    }
    // Walking off an edge: m_MoveDir.y still holds the push of m_StickToGroundForce, and without
    // the reset the fall would begin at that speed, 10 by default. After a jump m_Jumping is set,
    // and the upward speed is left alone.
    if (!now && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
    m_PreviouslyGrounded = now;

    // Also here: a frame may pass without a physics step, and its clicks with it.
    if (m_MouseLook.lockCursor) {
        m_MouseLook.UpdateCursorLock(world());
        if (m_MouseLook.clickedWhileLocked()) pressActionButton();
    }
}

void FirstPersonController::pressActionButton() {
    // What a tap on it does: every listener runs, portals' included. A hidden button takes
    // no click.
    GameObject* button = action::findButton(world());
    Button* b = button ? button->getComponent<Button>() : nullptr;
    if (b && b->isActiveAndEnabled()) b->click();
}

void FirstPersonController::onPhysicsStep() {
    CharacterController* cc = m_CharacterController.get();
    if (!cc) return;
    const float dt = world().time().fixedDeltaTime;
    // Comes first because it also fills m_Input, which the heading below and the later step cycle
    // read.
    float speed = GetInput();

    Vec3 desiredMove = transform().forward() * m_Input.y + transform().right() * m_Input.x;
    PhysicsSystem* physics = PhysicsSystem::of(world());
    Vec3 normal;
    if (physics) {
        if (auto hit = physics->sphereCast(transform().position(), cc->radius, Vec3{0, -1, 0}, cc->height / 2,
                                           kAllLayers, QueryTriggerInteraction::Ignore))
            normal = hit->normal;
    }
    // Takes out the part of the move that points into or away from the ground; with nothing hit
    // the normal is zero and the move stays level. On a 30 degree rise with normal (-0.5, 0.87,
    // 0), a move of (1, 0, 0) becomes (0.75, 0.43, 0), or (0.87, 0.5, 0) at unit length. At speed
    // 3 that gives 2.6 along x.
    desiredMove = desiredMove - normal * dot(desiredMove, normal);
    float len = desiredMove.length();
    // Only the direction counts: any deflection walks at full speed.
    desiredMove = len > 0.00001f ? desiredMove / len : Vec3{};

    // The y of the heading is dropped: m_MoveDir.y carries falling and jumping from one step to
    // the next and must not be overwritten here.
    m_MoveDir.x = desiredMove.x * speed;
    m_MoveDir.z = desiredMove.z * speed;

    if (cc->isGrounded()) {
        // A steady downward speed, set afresh rather than added up, keeps the capsule touching the
        // ground on the way down slopes and steps.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            PlayJumpSound();
            m_Jump = false;
            // Tells the frame step that leaving the ground is a jump, so it does not zero the
            // upward speed just given.
            m_Jumping = true;
        }
    } else {
        Vec3 gravity = physics ? physics->gravity() : Vec3{0, -9.81f, 0};
        // Speed builds up step by step: gravity 9.81 with multiplier 2 and a step of 0.02 s adds
        // about 0.39 downward. A jump at speed 5 then peaks at roughly 25 / 39.24 = 0.64 units.
        m_MoveDir += gravity * (m_GravityMultiplier * dt);
    }
    // The flags are stored once the move has returned, so a hit handler that runs during the move
    // still reads those of the step before.
    m_CollisionFlags = cc->Move(m_MoveDir * dt);
    // The hit handlers of that move may have switched us off.
    if (!isActiveAndEnabled()) return;

    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
    if (m_MouseLook.lockCursor) m_MouseLook.UpdateCursorLock(world());
}

// Keeps the raw axes in horizontal and vertical and the limited pair in m_Input, and returns the
// pace for the current gait. Without keys or a joystick the input is zero, not the last value
// read.
float FirstPersonController::GetInput() {
    if (PcControls) {
        const Input* input = world().services().input;
        horizontal = input ? input->getAxis("Horizontal") : 0;
        vertical = input ? input->getAxis("Vertical") : 0;
    } else if (DinamicJoystick* stick = DJstick.get()) {
        horizontal = stick->Horizontal();
        vertical = stick->Vertical();
    } else {
        horizontal = vertical = 0;
    }
    float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input = {horizontal, vertical};
    float sq = m_Input.x * m_Input.x + m_Input.y * m_Input.y;
    // Keeps diagonals from exceeding length 1: (1, 1) becomes about (0.71, 0.71). Shorter input
    // passes unchanged.
    if (sq > 1) m_Input = m_Input * (1 / std::sqrt(sq));
    return speed;
}

// The rate at which the step cycle fills: the real velocity plus the nominal pace, the latter
// scaled down for running. Walking at 3 gives 3 + 3 = 6 per second, so an interval of 5 lasts
// about 0.83 s; running at 6 gives 6 + 6 * 0.7 = 10.2, about 0.49 s.
float FirstPersonController::stepSpeed(float speed) const {
    CharacterController* cc = m_CharacterController.get();
    float v = cc ? cc->velocity().length() : 0;
    return v + speed * (m_IsWalking ? 1 : m_RunstepLenghten);
}

void FirstPersonController::ProgressStepCycle(float speed) {
    CharacterController* cc = m_CharacterController.get();
    bool moving = cc && cc->velocity().lengthSquared() > 0;
    // Needs both real movement and input, so neither pressing against a wall nor being carried
    // along without input brings a step nearer. The cycle does run on in the air, where
    // PlayFootStepAudio stays silent.
    if (moving && (m_Input.x != 0 || m_Input.y != 0))
        m_StepCycle += stepSpeed(speed) * world().time().fixedDeltaTime;
    if (!(m_StepCycle > m_NextStep)) return;
    // Counted from the cycle's present value, not from the old mark, so an overshoot is not
    // carried into the next step.
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

// The class name is qualified because the member FloorScanner hides it inside this class.
const ::vorgo::FloorScanner* FirstPersonController::probe() const {
    GameObject* o = FloorScanner.get();
    return o ? o->getComponent<::vorgo::FloorScanner>() : nullptr;
}

void FirstPersonController::PlayFootStepAudio() {
    if (!grounded() || Silent) return;
    const ::vorgo::FloorScanner* floor = probe();
    AudioSource* source = m_AudioSource.get();
    if (!floor) return;
    struct Kind {
        bool shown;
        std::vector<std::string>* clips;
        float volume;
    };
    // The lists are held by pointer so that the reordering below lasts in the members.
    const Kind kinds[] = {{floor->WoodFloor, &m_FootstepSounds, VolWoodStep},
                          {floor->GrassFloor, &m_GrassStep, VolGrassStep},
                          {floor->StoneFloor, &m_StoneStep, VolStoneStep},
                          {floor->GroundFloor, &m_GroundStep, VolGroundStep}};
    for (const Kind& k : kinds) {
        std::vector<std::string>& clips = *k.clips;
        // The clip played last waits at 0 and is never drawn: a list needs two clips.
        if (!k.shown || clips.size() < 2) continue;
        // The upper bound is exclusive, as the indexing requires: four clips give 1 to 3.
        int n = world().random().range(1, static_cast<int>(clips.size()));
        // A copy, since its slot is overwritten below. With A B C D and n = 2, C plays and the
        // list becomes C B A D, so C cannot come twice in a row.
        std::string clip = clips[n];
        if (source) {
            source->setClip(clip);
            source->playOneShot(clip);
        }
        clips[n] = clips[0];
        clips[0] = clip;
        if (source) source->setVolume(k.volume);
    }
}

// If the source or the probe is missing, or no floor kind is shown, the source keeps its earlier
// clip, and the callers then play that one.
void FirstPersonController::pickFloorClip(const std::string& wood, const std::string& grass,
                                          const std::string& stone, const std::string& ground) {
    AudioSource* source = m_AudioSource.get();
    const ::vorgo::FloorScanner* floor = probe();
    if (!source || !floor) return;
    if (floor->WoodFloor) source->setClip(wood);
    if (floor->GrassFloor) source->setClip(grass);
    if (floor->StoneFloor) source->setClip(stone);
    if (floor->GroundFloor) source->setClip(ground);
}

void FirstPersonController::PlayLandingSound() {
    pickFloorClip(m_LandSound, m_LandSoundGrass, m_LandSoundStone, m_LandSoundGround);
    if (AudioSource* source = m_AudioSource.get()) source->play();
    // Brings the next footstep close to the landing instead of up to a whole interval away: half a
    // unit at 6 per second is about 0.08 s.
    m_NextStep = m_StepCycle + .5f;
}

void FirstPersonController::PlayJumpSound() {
    pickFloorClip(m_JumpSound, m_JumpSoundGrass, m_JumpSoundStone, m_JumpSoundGround);
    if (AudioSource* source = m_AudioSource.get()) source->play();
}

void FirstPersonController::UpdateCameraPosition(float speed) {
    if (!m_UseHeadBob) return;
    GameObject* camera = m_Camera.get();
    CharacterController* cc = m_CharacterController.get();
    if (!camera || !cc) return;
    Transform& t = camera->transform();
    Vec3 p;
    if (cc->velocity().lengthSquared() > 0 && cc->isGrounded()) {
        // Uses the same rate as the step cycle, so the bob quickens together with the footsteps.
        p = m_HeadBob.DoHeadBob(stepSpeed(speed), world().time().fixedDeltaTime);
        p.y -= m_JumpBob.Offset();
    } else {
        p = t.localPosition();
        // Only the height goes back to rest; x and z stay where the bob left them. The landing dip
        // is subtracted here too, so it also shows on a player who lands without moving.
        p.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    t.setLocalPosition(p);
}

void FirstPersonController::onDeactivate() {
    // The dip's routine ends with the object; its offset must not stay behind.
    m_JumpBob.Reset();
}

void FirstPersonController::onControllerColliderHit(const ControllerColliderHit& hit) {
    // Standing on a body does not push it.
    if (m_CollisionFlags == CollisionFlags::Below) return;
    auto* shape = dynamic_cast<ShapeCollider*>(hit.collider);
    // Colliders of other types yield no body and are left alone.
    Rigidbody* body = shape ? shape->attachedRigidbody() : nullptr;
    if (!body || body->isKinematic) return;
    // The mover stops at the body, so its velocity after the move would be nothing: the
    // push takes the velocity it walked in with.
    float dt = world().time().fixedDeltaTime;
    // A move of 0.06 in a 0.02 s step is a velocity of 3, which makes an impulse of 0.3 below. As
    // an impulse it is divided by the body's mass, so heavy bodies budge less. The check on dt
    // avoids dividing by zero.
    Vec3 velocity = dt > 0 ? hit.moveDirection * (hit.moveLength / dt) : Vec3{};
    body->AddForceAtPosition(velocity * 0.1f, hit.point, ForceMode::Impulse);
}

namespace {
using FPC = FirstPersonController;
// Run-time state is registered next to the settings. m_CharacterController and m_AudioSource are
// left out; onStart finds them on the player's own object.
const Registration reg = registerComponent<FPC>("FirstPersonController", [](auto& t) {
    t.field("PcControls", &FPC::PcControls);
    t.field("m_IsWalking", &FPC::m_IsWalking);
    t.field("m_WalkSpeed", &FPC::m_WalkSpeed);
    t.field("m_RunSpeed", &FPC::m_RunSpeed);
    t.field("m_RunstepLenghten", &FPC::m_RunstepLenghten);
    t.field("m_JumpSpeed", &FPC::m_JumpSpeed);
    t.field("m_StickToGroundForce", &FPC::m_StickToGroundForce);
    t.field("m_GravityMultiplier", &FPC::m_GravityMultiplier);
    t.field("m_MouseLook", &FPC::m_MouseLook);
    t.field("m_UseHeadBob", &FPC::m_UseHeadBob);
    t.field("m_HeadBob", &FPC::m_HeadBob);
    t.field("m_JumpBob", &FPC::m_JumpBob);
    t.field("m_StepInterval", &FPC::m_StepInterval);
    t.field("m_FootstepSounds", &FPC::m_FootstepSounds);
    t.field("m_GrassStep", &FPC::m_GrassStep);
    t.field("m_StoneStep", &FPC::m_StoneStep);
    t.field("m_GroundStep", &FPC::m_GroundStep);
    t.field("VolWoodStep", &FPC::VolWoodStep);
    t.field("VolGrassStep", &FPC::VolGrassStep);
    t.field("VolStoneStep", &FPC::VolStoneStep);
    t.field("VolGroundStep", &FPC::VolGroundStep);
    t.field("m_JumpSound", &FPC::m_JumpSound);
    t.field("m_JumpSoundGrass", &FPC::m_JumpSoundGrass);
    t.field("m_JumpSoundStone", &FPC::m_JumpSoundStone);
    t.field("m_JumpSoundGround", &FPC::m_JumpSoundGround);
    t.field("m_LandSound", &FPC::m_LandSound);
    t.field("m_LandSoundGrass", &FPC::m_LandSoundGrass);
    t.field("m_LandSoundStone", &FPC::m_LandSoundStone);
    t.field("m_LandSoundGround", &FPC::m_LandSoundGround);
    t.field("Silent", &FPC::Silent);
    t.field("FloorScanner", &FPC::FloorScanner);
    t.field("m_Camera", &FPC::m_Camera);
    t.field("m_Jump", &FPC::m_Jump);
    t.field("m_Jumping", &FPC::m_Jumping);
    t.field("m_PreviouslyGrounded", &FPC::m_PreviouslyGrounded);
    t.field("m_Input", &FPC::m_Input);
    t.field("m_MoveDir", &FPC::m_MoveDir);
    t.field("m_CollisionFlags", &FPC::m_CollisionFlags);
    t.field("m_OriginalCameraPosition", &FPC::m_OriginalCameraPosition);
    t.field("m_StepCycle", &FPC::m_StepCycle);
    t.field("m_NextStep", &FPC::m_NextStep);
    t.field("DJstick", &FPC::DJstick);
    t.field("horizontal", &FPC::horizontal);
    t.field("vertical", &FPC::vertical);
    t.field("Checkpoint", &FPC::Checkpoint);
});
} // namespace

} // namespace vorgo
