/*
 * Runs one muscle duck from its walk to the player, through its throws, to its fall as a rag doll.
 * onFrame measures the distance, switches the agent's speed between 0 and Speed and fires the
 * animation trigger; the animation calls back through the registered operations, which show the
 * held object, launch a copy and set ThrowProgress. Die ends that loop for good: dead_ stops
 * onFrame, the bones go over to physics and the controller is told of the kill. Slow motion
 * changes the world's shared clock, so slowing_ marks a duck that has to restore it.
 */
#include "game/bonus/BonusMuscleDuck.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/bonus/DuckControllerBonus.h"
#include "game/common/names.h"
#include "game/common/tags.h"

namespace vorgo {

namespace {
// The value fixedDeltaTime gets back after a slow motion. It must match the step the game normally
// runs at, since the previous value is not saved.
constexpr float kNormalStep = 0.02f;
} // namespace

void BonusMuscleDuck::onCreate() {
    // The bones ride along with the animation until the duck dies.
    for (const auto& ref : BoneRigidBodies)
        if (Rigidbody* rb = ref.get()) {
            rb->useGravity = false;
            rb->isKinematic = true;
            rb->detectCollisions = false;
        }
}

void BonusMuscleDuck::onStart() {
    World& w = world();
    StopDistance = w.random().range(MinDistance, MaxDistance);
    Player = w.findWithTag(tags::Player);
    animator = gameObject().getComponent<Animator>();
    brain = gameObject().getComponent<AICharacterControl>();
    if (AICharacterControl* b = brain.get()) b->target = Player;
    // Needs brain to be filled in first, because the speed is set on the brain's agent.
    setAgentSpeed(Speed);
    DuckController = w.find(names::DuckController);
}

void BonusMuscleDuck::setAgentSpeed(float s) {
    if (AICharacterControl* b = brain.get())
        if (NavMeshAgent* a = b->agent.get()) a->speed = s;
}

void BonusMuscleDuck::onFrame() {
    if (dead_) return;
    World& w = world();
    GameObject* player = Player.get();
    if (!player) return;
    distance = vorgo::distance(transform().position(), player->transform().position());

    // With a StopDistance of 5, a player at 4.8 stops the duck and starts a throw; PausedThrow
    // then blocks the next one until PauseThrow ends. The duck stands still through the pause, as
    // its speed comes back only in the branch below.
    if (distance <= StopDistance) {
        // In reach: a box at every end of pause.
        if (!PausedThrow) {
            setAgentSpeed(0);
            // A throw still under way is not asked for again, yet the pause starts anew, so the
            // next attempt comes one pause later.
            if (!ThrowProgress)
                if (Animator* a = animator.get()) a->SetTrigger("TakeBox");
            inRange = true;
            PausedThrow = true;
            startRoutine(PauseThrow());
        }
    } else if (inRange && !ThrowProgress) {
        // The player got away between two throws.
        StopDistance = w.random().range(MinDistance, MaxDistance);
        // A TakeBox still waiting in the animator would start a throw while the duck walks, so it
        // is withdrawn.
        if (Animator* a = animator.get()) a->ResetTrigger("TakeBox");
        setAgentSpeed(Speed);
        inRange = false;
    }

    if (ThrowProgress) {
        // Each frame slerp covers a share of the turn that remains: at rotationSpeed 2 and a 0.02
        // s frame, 4 percent. The length test skips the turn when both positions coincide and
        // there is no direction to face.
        const Vec3 to = player->transform().position() - transform().position();
        if (to.lengthSquared() > 1e-8f)
            transform().setRotation(slerp(transform().rotation(), Quat::lookRotation(to, Vec3::up()),
                                          rotationSpeed * w.time().deltaTime));
    }
}

Routine BonusMuscleDuck::PauseThrow() {
    co_await wait(world().random().range(MinPauseThrow, MaxPauseThrow));
    PausedThrow = false;
}

void BonusMuscleDuck::BoxInHandOn() {
    // BombDuck makes the same choice here as in TrueThrow; the two must agree, or the object shown
    // would not be the one hidden at the throw.
    if (GameObject* held = (BombDuck ? Bomb : Box).get()) held->setActive(true);
}

void BonusMuscleDuck::ThrowAnim() {
    if (Animator* a = animator.get()) a->SetTrigger("ThrowAnim");
}

void BonusMuscleDuck::ToIdle() {
    if (Animator* a = animator.get()) a->SetTrigger("Idle");
}

void BonusMuscleDuck::TrueThrow() {
    // Uses the distance measured by the last onFrame: 4 gives 3.4, 7 gives 5.95, and from about
    // 11.8 on the force stays at 10.
    ThrowForce = std::min(distance * 0.85f, 10.0f);
    // The hands are emptied before the checks below, so the held object disappears even when no
    // template or ThrowPoint is set and nothing is launched.
    if (GameObject* held = (BombDuck ? Bomb : Box).get()) held->setActive(false);
    const TemplateRef& pref = BombDuck ? BombPref : BoxPref;
    GameObject* from = ThrowPoint.get();
    if (!pref || !from) return;
    const Transform& t = from->transform();
    GameObject* thrown = world().spawn(*pref, t.position(), t.rotation());
    Rigidbody* rb = thrown ? thrown->getComponent<Rigidbody>() : nullptr;
    if (!rb) return;
    rb->AddForce(t.forward() * ThrowForce, ForceMode::Impulse);
    rb->AddTorque(thrown->transform().up() * 1.0f, ForceMode::Impulse);
    rb->AddTorque(thrown->transform().right() * 2.0f, ForceMode::Impulse);
}

void BonusMuscleDuck::SetDistance() {
    StopDistance = world().random().range(MinDistance, MaxDistance);
}

void BonusMuscleDuck::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    // The dead_ test keeps a further blast from changing DieDirection or starting another slow
    // motion.
    if (!o.compareTag(tags::ExplosionForEnemy) || dead_) return;
    // Points from the blast to the duck and is not normalised, so a blast 2 m away pushes twice as
    // hard as one 1 m away. Die uses it at once, so it must be set first.
    DieDirection = transform().position() - o.transform().position();
    Die();
    if (world().random().percent(SlowMoChance)) startRoutine(SlowMotion());
}

Rigidbody* BonusMuscleDuck::bone(size_t i) const {
    return i < BoneRigidBodies.size() ? BoneRigidBodies[i].get() : nullptr;
}

// Hands the body over from the animation to physics. The duck's own body turns kinematic and stops
// colliding, or it would push against the bones inside it; the animator goes off because it would
// keep posing those bones, and the brain because it would keep steering.
void BonusMuscleDuck::bonesOn() {
    for (const auto& ref : BoneRigidBodies)
        if (Rigidbody* rb = ref.get()) {
            rb->useGravity = true;
            rb->isKinematic = false;
            rb->detectCollisions = true;
        }
    if (Rigidbody* own = gameObject().getComponent<Rigidbody>()) {
        own->isKinematic = true;
        own->detectCollisions = false;
    }
    if (Animator* a = animator.get()) a->setEnabled(false);
    if (AICharacterControl* b = brain.get()) b->setEnabled(false);
}

// Up into bone 5, along the blow into bone 5, and along the blow again into one of
// bones 6, 9 or 5. A shorter bone list skips the bones it lacks.
void BonusMuscleDuck::deathImpulse(int upFrom, int upTo, int dirFrom, int dirTo) {
    Random& random = world().random();
    const int up = random.range(upFrom, upTo);
    const int along = random.range(dirFrom, dirTo);
    if (Rigidbody* b = bone(5)) {
        b->AddForce(Vec3::up() * float(up), ForceMode::Impulse);
        b->AddForce(DieDirection * float(along), ForceMode::Impulse);
    }
    // 0 picks bone 6, 1 picks bone 9 and 2 picks bone 5 again, which was already pushed above and
    // gets the smaller factor, drawn from 20 to 40 instead of 40 to 60.
    const int which = random.range(0, 3);
    const int factor = which == 2 ? random.range(20, 40) : random.range(40, 60);
    if (Rigidbody* b = bone(which == 0 ? 6 : which == 1 ? 9 : 5)) b->AddForce(DieDirection * float(factor), ForceMode::Impulse);
}

void BonusMuscleDuck::Die() {
    // Once: two blows in the same step would count the duck twice.
    if (dead_) return;
    dead_ = true;
    // Has to come before deathImpulse: a kinematic body does not react to forces, so the blow
    // would be lost.
    bonesOn();
    ThrowProgress = false;
    deathImpulse(400, 600, 20, 40);
    if (GameObject* c = DuckController.get())
        if (auto* controller = c->getComponent<DuckControllerBonus>()) controller->KillDuckCount();
    world().remove(&gameObject(), 5);
}

// The same pattern as in Die with a harder blow. It relies on DieDirection being set and on
// bonesOn having freed the bones.
void BonusMuscleDuck::ExplosionImpulse() {
    deathImpulse(600, 800, 200, 250);
}

Routine BonusMuscleDuck::SlowMotion() {
    slowing_ = true;
    co_await wait(0.15);
    Time& time = world().time();
    // Only a clock at normal speed is slowed, so the slow motions of two ducks do not stack. The
    // physics step shrinks too: 0.25 * 0.01 gives 0.0025.
    if (time.timeScale == 1) {
        time.timeScale = 0.25f;
        time.fixedDeltaTime = time.timeScale * 0.01f;
    }
    co_await wait(0.2);
    endSlowMotion();
}

void BonusMuscleDuck::endSlowMotion() {
    // The routine's end, onDeactivate and onRemove can each get here; the flag lets the first one
    // through and keeps a duck that started no slow motion away from the shared clock.
    if (!slowing_) return;
    slowing_ = false;
    Time& time = world().time();
    time.timeScale = 1;
    time.fixedDeltaTime = kNormalStep;
}

// A slow motion cut short (the scene goes, the duck is switched off) still gives the
// normal speed back: the next scene would run slowed otherwise.
void BonusMuscleDuck::onDeactivate() {
    // When just this component is switched off and the object stays active, the clock is left
    // alone.
    if (!gameObject().activeInHierarchy()) endSlowMotion();
}

void BonusMuscleDuck::onRemove() {
    endSlowMotion();
}

namespace {
const Registration reg = registerComponent<BonusMuscleDuck>("BonusMuscleDuck", [](auto& t) {
    using D = BonusMuscleDuck;
    t.field("MinDistance", &D::MinDistance);
    t.field("MaxDistance", &D::MaxDistance);
    t.field("rotationSpeed", &D::rotationSpeed);
    t.field("Box", &D::Box);
    t.field("Bomb", &D::Bomb);
    t.field("BoxPref", &D::BoxPref);
    t.field("BombPref", &D::BombPref);
    t.field("BombDuck", &D::BombDuck);
    t.field("ThrowPoint", &D::ThrowPoint);
    t.field("BoneRigidBodies", &D::BoneRigidBodies);
    t.field("MinPauseThrow", &D::MinPauseThrow);
    t.field("MaxPauseThrow", &D::MaxPauseThrow);
    t.field("SlowMoChance", &D::SlowMoChance);
    t.field("StopDistance", &D::StopDistance);
    t.field("distance", &D::distance);
    t.field("inRange", &D::inRange);
    t.field("ThrowProgress", &D::ThrowProgress);
    t.field("PausedThrow", &D::PausedThrow);
    t.field("ThrowForce", &D::ThrowForce);
    t.field("DieDirection", &D::DieDirection);
    t.field("PlayerBullet", &D::PlayerBullet);
    t.field("Speed", &D::Speed);
    t.field("Player", &D::Player);
    t.field("animator", &D::animator);
    t.field("brain", &D::brain);
    t.field("DuckController", &D::DuckController);
    t.property("dead", &D::dead);
    // Callers reach these operations by their strings, so renaming one breaks the animation's
    // calls without a compile error.
    t.op("Die", &D::Die);
    t.op("BoxInHandOn", &D::BoxInHandOn);
    t.op("ThrowProgressOn", &D::ThrowProgressOn);
    t.op("ThrowProgressOff", &D::ThrowProgressOff);
    t.op("ThrowAnim", &D::ThrowAnim);
    t.op("ToIdle", &D::ToIdle);
    t.op("TrueThrow", &D::TrueThrow);
    t.op("SetDistance", &D::SetDistance);
    t.op("ExplosionImpulse", &D::ExplosionImpulse);
});
} // namespace

} // namespace vorgo
