#include "game/antagonist/ThirdPersonCharacter.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/common/names.h"
#include "game/flow/ByName.h"
#include "game/player/FloorScanner.h"

namespace vorgo {

void ThirdPersonCharacter::onStart() {
    animator_ = gameObject().getComponent<Animator>();
}

namespace {

// Clear of float rounding and of the physics' 1e-5 m "starts inside" margin.
constexpr float kProbeMargin = 0.01f;

// The ground check's answer from the first hit of the floor probe's ray, where that ray
// runs down the same vertical line from `lift` above the check's start and on past its
// end. Whatever the check would hit, the probe's ray enters at the same point or meets
// something earlier: a box, sphere or capsule that holds the probe's start but not the
// check's start lies wholly above the check (convex), and meshes and terrain never count
// as started in. So nothing hit up to past the check's reach means no ground, and a solid
// first hit between the check's start and end means ground. Near those ends, for a
// trigger in reach (the check ignores triggers) and for a hit above the check's start,
// there is no answer: the check casts its own ray.
std::optional<bool> groundFromProbe(const std::optional<RaycastHit>& hit, float lift, float reach) {
    if (!hit || hit->distance > lift + reach + kProbeMargin) return false;
    const bool within = hit->distance > lift + kProbeMargin && hit->distance < lift + reach - kProbeMargin;
    if (within && hit->collider && !hit->collider->isTrigger) return true;
    return std::nullopt;
}

} // namespace

::vorgo::FloorScanner* ThirdPersonCharacter::probe() {
    // Kept while the field names the same object and the component lives.
    ::vorgo::FloorScanner* p = probe_.get();
    if (!p || !(FloorScanner == probeObject_)) {
        probeObject_ = FloorScanner;
        GameObject* o = FloorScanner.get();
        probe_ = p = o ? o->getComponent<::vorgo::FloorScanner>() : nullptr;
    }
    return p;
}

bool ThirdPersonCharacter::checkGround() {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) return true; // nothing to stand on or fall through
    // From a little above the feet, which lies inside his own collider and so skips it.
    const Vec3 from = transform().position() + Vec3{0, 0.1f, 0};
    const float reach = 0.1f + m_GroundCheckDistance;
    // The floor probe casts straight down through the same line every frame: when its ray
    // covers this one, one ray serves both.
    if (::vorgo::FloorScanner* p = probe(); p && p->isActiveAndEnabled()) {
        const ::vorgo::FloorScanner::Ray r = p->ray();
        const float lift = r.origin.y - from.y;
        if (r.direction == Vec3{0, -1, 0} && r.origin.x == from.x && r.origin.z == from.z && lift > 0 &&
            r.range > lift + reach + kProbeMargin) {
            auto hit = ::vorgo::FloorScanner::cast(*physics, r);
            // The probe takes this hit in its own frame step, so the footsteps below
            // still read what it found last frame.
            p->share(r, hit ? hit->gameObject : nullptr);
            if (auto ground = groundFromProbe(hit, lift, reach)) return *ground;
        }
    }
    return physics->raycast(from, Vec3{0, -1, 0}, reach, kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)
        .has_value();
}

Rigidbody* ThirdPersonCharacter::body() {
    // Asked every frame: kept, and looked up again only once the one found has gone.
    Rigidbody* rb = body_.get();
    if (!rb) body_ = rb = gameObject().getComponent<Rigidbody>();
    return rb;
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump) {
    (void)crouch; // no crouching or jumping duck
    (void)jump;
    const float dt = world().time().deltaTime;
    Vec3 flat{move.x, 0, move.z};
    const float length = move.length();
    const Vec3 amount = length > 1 ? move / length : move;

    const Vec3 local = transform().inverseTransformDirection(Vec3{amount.x, 0, amount.z});
    m_TurnAmount = std::atan2(local.x, local.z);
    m_ForwardAmount = local.z;

    // Turning, faster while walking.
    const float turnSpeed = lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, clamp(m_ForwardAmount, 0, 1));
    if (flat.lengthSquared() > 1e-8f)
        transform().setRotation(Quat::angleAxis(m_TurnAmount * turnSpeed * dt, Vec3::up()) *
                                transform().rotation());
    // Looks straight down from the feet, which the turn leaves where they are.
    m_IsGrounded = checkGround();

    // Walking along his facing.
    Vec3 ahead = transform().forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    const float along = std::max(0.0f, dot(ahead, flat));
    const Vec3 walk = ahead * (along * m_MoveSpeedMultiplier);
    Rigidbody* rb = body();
    if (rb && !rb->isKinematic) {
        if (m_IsGrounded) {
            rb->velocity = {walk.x, rb->velocity.y, walk.z};
        } else if (PhysicsSystem* physics = PhysicsSystem::of(world())) {
            rb->AddForce(physics->gravity() * (m_GravityMultiplier - 1) * rb->mass);
        }
    } else {
        transform().translate(walk * dt);
    }

    if (Animator* an = animator_.get()) {
        an->SetFloat(forward_, m_ForwardAmount);
        an->SetFloat(turn_, m_TurnAmount);
        an->SetBool(onGround_, m_IsGrounded);
        an->speed = m_IsGrounded && length > 0 ? m_AnimSpeedMultiplier : 1;
    }
    footsteps(length);
}

void ThirdPersonCharacter::footsteps(float moveLength) {
    if (FootStep.empty() || !m_IsGrounded || moveLength <= 0.1f) return;
    if (Stepcounter > 0) {
        Stepcounter -= world().time().deltaTime;
        return;
    }
    Stepcounter = StepRate;
    Component* scanner = byname::find(FloorScanner.get(), "FloorScanner");
    if (!scanner) return;
    auto flag = [&](const char* name) {
        auto v = byname::get(scanner, name);
        return v && v->is_boolean() && v->get<bool>();
    };
    const int entry = flag("WoodFloor") ? 0 : flag("GrassFloor") ? 1 : -1;
    if (entry < 0 || entry >= static_cast<int>(FootStep.size()) || !FootStep[entry]) return;
    World& w = world();
    GameObject* step = w.spawn(*FootStep[entry], transform().position(), transform().rotation());
    footStep = step;
    if (step) w.remove(step, 1.0);
}

void ThirdPersonCharacter::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != names::FPSController) return;
    if (Creature) m_MoveSpeedMultiplier = 1.0f;
    if (Lady) m_MoveSpeedMultiplier = 0.2f;
}

void ThirdPersonCharacter::onTriggerExit(Collider& other) {
    if (other.gameObject().name() != names::FPSController) return;
    if (Creature) m_MoveSpeedMultiplier = 1.5f;
    if (Lady) m_MoveSpeedMultiplier = 0.5f;
}

namespace {
const Registration reg = registerComponent<ThirdPersonCharacter>("ThirdPersonCharacter", [](auto& t) {
    using T = ThirdPersonCharacter;
    t.field("m_MovingTurnSpeed", &T::m_MovingTurnSpeed);
    t.field("m_StationaryTurnSpeed", &T::m_StationaryTurnSpeed);
    t.field("m_GravityMultiplier", &T::m_GravityMultiplier);
    t.field("m_MoveSpeedMultiplier", &T::m_MoveSpeedMultiplier);
    t.field("m_AnimSpeedMultiplier", &T::m_AnimSpeedMultiplier);
    t.field("m_GroundCheckDistance", &T::m_GroundCheckDistance);
    t.field("Creature", &T::Creature);
    t.field("Lady", &T::Lady);
    t.field("FootStep", &T::FootStep);
    t.field("FloorScanner", &T::FloorScanner);
    t.field("StepRate", &T::StepRate);
    t.field("Stepcounter", &T::Stepcounter);
    t.field("footStep", &T::footStep);
    t.field("m_IsGrounded", &T::m_IsGrounded);
    t.field("m_ForwardAmount", &T::m_ForwardAmount);
    t.field("m_TurnAmount", &T::m_TurnAmount);
});
} // namespace

} // namespace vorgo
