/*
 * Steers a walking character between patrol and chase. Each frame the agent's desired velocity
 * goes to the body, then the Alarm flag and the distance to the player decide whether a chase
 * starts or ends. Trigger contacts feed this loop: a waypoint queues the next leg, a thrown box
 * raises Alarm, a bullet starts the death. Everything delayed runs as a routine, and a ticket
 * number lets a chase cancel the patrol legs still waiting. Alarm asks for a chase, while Stop
 * means one is running and may be ended.
 */
#include "game/antagonist/AICharacterControl.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/antagonist/EnemySpawner.h"
#include "game/antagonist/ThirdPersonCharacter.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/ByName.h"
#include "game/flow/VolumeControler.h"
#include "game/items/Bullet.h"
#include "game/items/ThrowBullet.h"

namespace vorgo {

namespace {

// Without a scene loader the answer is false, so onFrame carries on with the chase logic.
bool inScene(const World& w, const char* name) {
    const SceneLoader* s = w.services().scenes;
    return s && s->currentName() == name;
}

// Gives null both for an empty reference and for an object without the component, so callers need
// a single test.
VolumeControler* fader(const ObjectRef& o) {
    return o ? o->getComponent<VolumeControler>() : nullptr;
}

// The projectile's component, on the collider's object or the body it belongs to.
template <class T> void crash(const GameObject& o) {
    // Climbs from the collider's object through its parents and stops at the first T, so one hit
    // crashes one projectile; with no T on the way up nothing happens.
    for (const GameObject* g = &o; g; g = g->parent())
        if (T* c = g->getComponent<T>()) {
            c->Crash();
            return;
        }
}

} // namespace

void AICharacterControl::onCreate() {
    NavMeshAgent* a = gameObject().getComponentInChildren<NavMeshAgent>(true);
    agent = a;
    if (!a) return;
    // The body turns and moves the object; the agent plans the path (see the header).
    a->updateRotation = false;
    a->updatePosition = false;
    // The configured speed must be saved before the next line replaces it, or StopMethod and the
    // stalk radius would have no normal pace to return to.
    normalSpeed = a->speed;
    a->speed = FastestSpeed;
}

void AICharacterControl::onStart() {
    World& w = world();
    character = gameObject().getComponent<ThirdPersonCharacter>();
    Player = w.findWithTag(tags::Player);
    Manager = w.findWithTag(tags::GameManager);
    EnemySpawner = w.findWithTag(tags::EnemySpawner);
    animator = gameObject().getComponent<Animator>();
    // An object with another name does not start its patrol here; StartWalk is also registered as
    // an operation for that.
    if (gameObject().name() == names::AIThirdPersonController) StartWalk();
}

void AICharacterControl::onFrame() {
    World& w = world();
    // 1. Walking
    Vec3 move{};
    if (NavMeshAgent* a = agent.get(); a && a->enabled()) {
        // Where the body got to (see the header).
        if (!a->updatePosition) a->setNextPosition(a->transform().position() - Vec3{0, a->baseOffset, 0});
        // Renewed every frame because the target may move, as the player does during a chase.
        if (GameObject* t = target.get()) a->setDestination(t->transform().position());
        // Within the stopping distance move stays zero, and the body is still told so below.
        if (a->remainingDistance() > a->stoppingDistance) move = a->desiredVelocity();
    }
    if (ThirdPersonCharacter* body = character.get()) body->Move(move, false, false);

    // 2. The chase; off in the cannon arena
    if (inScene(w, scenes::BonusLevel)) return;
    if (Alarm) startChase();
    if (GameObject* p = Player.get())
        CurrentDistance = distance(p->transform().position(), transform().position());
    // Stop limits this to a running chase. With the default ChaseDistance, a player 30 away is
    // still followed while the limit is 50, and given up once Distance() has lowered it to 20. As
    // the distance is measured after startChase, a player more than 50 away ends the chase in the
    // same frame.
    if (CurrentDistance > ChaseDistance1 && Stop) StopMethod();
}

void AICharacterControl::startChase() {
    setShown(View, false);
    // A wide limit to begin with, so that the chase is not dropped at once; Distance() brings it
    // down to ChaseDistance later.
    ChaseDistance1 = 50;
    startRoutine(Distance());
    // The abandoned waypoint is switched off. The comparison spares the player, who is already the
    // target when an alarm comes during a chase.
    if (GameObject* t = target.get(); t && !(target == Player)) t->setActive(false);
    target = Player;
    setSpeed(ChaseSpeed);
    setStepRate(0.35f);
    setShown(AlarmSound, true);
    startRoutine(ChaseMusicStart());
    Stop = true;
    Alarm = false;
    stopNextWay();
}

void AICharacterControl::StopMethod() {
    startRoutine(ViewOn());
    // Starting from index 1 leaves out the first waypoint when there are others; NextWay passes 0
    // and can pick it too.
    walkTo(1);
    setSpeed(normalSpeed);
    setStepRate(0.5f);
    setShown(AlarmSound, false);
    if (VolumeControler* f = fader(LevelMusic)) {
        f->MusicOff = false;
        f->MusicOn = true;
    }
    if (VolumeControler* f = fader(ChaseMusic)) {
        f->MusicOff = true;
        f->MusicOn = false;
    }
    Alarm = false;
    // Cleared so that onFrame does not call this again on the next frame while the player is still
    // far away.
    Stop = false;
}

void AICharacterControl::StartWalk() {
    walkTo(1);
}

void AICharacterControl::SetTarget(GameObject* t) {
    target = t;
}

// With four waypoints and first = 1 the pick is index 1, 2 or 3. With a single waypoint it is
// index 0, and an empty route clears the target.
void AICharacterControl::walkTo(int first) {
    const int count = static_cast<int>(Waypoints.size());
    // A route needs two waypoints; with fewer, the one there is (or none) rather than
    // an index past the end.
    const int i = count > first ? world().random().range(first, count) : (count > 0 ? 0 : -1);
    target = i >= 0 ? Waypoints[i] : ObjectRef();
    // Needed because onTriggerEnter and startChase switch waypoints off, and this one may have
    // been used before.
    setShown(target, true);
}

// Every pending NextWay, not only the last: an older one coming due during the chase
// would send him off to a waypoint.
void AICharacterControl::stopNextWay() {
    // A routine started with ticket 0 wakes, finds 1 here and ends without touching the target.
    // Such routines skip their own decrement, hence the count is zeroed here.
    ++nextWayTicket_;
    nextWayPending_ = 0;
}

void AICharacterControl::setSpeed(float s) {
    if (NavMeshAgent* a = agent.get()) a->speed = s;
}

void AICharacterControl::setStepRate(float r) {
    if (ThirdPersonCharacter* body = character.get()) body->StepRate = r;
}

// Routines cut off this way don't reach their decrement, so without the reset MainNextWay would go
// on answering true.
void AICharacterControl::onDeactivate() {
    // Its routines end with the object.
    if (!gameObject().activeInHierarchy()) nextWayPending_ = 0;
}

void AICharacterControl::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    World& w = world();

    // 1. A waypoint reached while patrolling
    if (o.compareTag(tags::Waypoint)) {
        GameObject* t = target.get();
        // While the target bears the player's name, waypoints touched on the way are ignored.
        // Otherwise the current target is switched off, which need not be the waypoint touched.
        if (!t || t->name() != names::FPSController) {
            if (t) t->setActive(false);
            startRoutine(NextWay(nextWayTicket_));
        }
    }

    // 2. Hits, only while he counts as an enemy
    if (gameObject().compareTag(tags::Enemy)) {
        if (o.compareTag(tags::Bullet)) {
            startRoutine(DeathDestroy());
            if (NavMeshAgent* a = agent.get()) a->setEnabled(false);
            // Untagged at once, since the object lives on until DeathDestroy removes it: a second
            // bullet in that time must not count another kill.
            gameObject().setTag(tags::Untagged);
            RandomDeath = w.random().range(0, 11);
            static const char* const kills[] = {"Kill0", "Kill1", "Kill2", "Kill3", "Kill4"};
            // Draws 1 to 4 have a trigger of their own and the rest share Kill0: 3 gives Kill3, 7
            // gives Kill0.
            if (Animator* an = animator.get())
                an->SetTrigger(RandomDeath >= 1 && RandomDeath <= 4 ? kills[RandomDeath] : kills[0]);
            if (GameObject* s = EnemySpawner.get())
                if (auto* spawner = s->getComponent<vorgo::EnemySpawner>()) {
                    // The limit grows in fractions, so several kills make room for one more enemy:
                    // from 3 it goes to 3.35, 3.7 and 4.05.
                    if (spawner->maxEnemies < static_cast<float>(spawner->MaxMaxEnemies))
                        spawner->maxEnemies += 0.35f;
                    spawner->currentEnemies -= 1;
                }
            // The kill is counted only if the record exists and its counter holds a number.
            if (Component* record = byname::find(Manager.get(), "Record"))
                if (auto n = byname::get(record, "vorgoCounter"); n && n->is_number())
                    byname::set(record, "vorgoCounter", n->get<int>() + 1);
            crash<Bullet>(o);
        } else if (o.compareTag(tags::ThrowBullet)) {
            // Just a request: the next onFrame outside the bonus level turns it into a chase.
            Alarm = true;
            if (Animator* an = animator.get()) an->SetTrigger("BatHit");
            crash<ThrowBullet>(o);
        }
    }

    // 3. The player caught
    if (o.compareTag(tags::Player) && ThisIsVorgo) {
        if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) rb->isKinematic = true;
        if (ViewDirectionMarker)
            w.spawn(*ViewDirectionMarker, transform().position() + Vec3{0, 1.2f, 0}, transform().rotation());
        startRoutine(VorgoCatchedPlayer());
    }

    // 4. Into a stalk radius: his normal pace
    if (o.compareTag("StalkRadius")) {
        w.log().info("normal");
        setSpeed(normalSpeed);
    }
}

void AICharacterControl::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("StalkRadius")) {
        world().log().info("fast");
        setSpeed(FastestSpeed);
    }
}

Routine AICharacterControl::ChaseMusicStart() {
    co_await wait(1);
    if (VolumeControler* f = fader(LevelMusic)) {
        f->MusicOff = true;
        f->MusicOn = false;
    }
    VolumeControler* f = fader(ChaseMusic);
    if (f) f->MusicOff = false;
    if (GameObject* m = ChaseMusic.get()) {
        m->setActive(true);
        if (auto* as = m->getComponent<AudioSource>()) {
            // Volume and position are set anew so that each chase starts its music from the
            // beginning, whatever the last fade left behind.
            if (f) as->setVolume(f->Volume);
            as->setTime(0);
        }
    }
}

Routine AICharacterControl::NextWay(uint32_t ticket) {
    ++nextWayPending_;
    co_await wait(world().random().range(4, 10));
    // Leaves before the decrement, because stopNextWay has already zeroed the count and it would
    // fall to -1.
    if (ticket != nextWayTicket_) co_return; // a chase stopped it
    --nextWayPending_;
    walkTo(0);
}

Routine AICharacterControl::ViewOn() {
    co_await wait(2);
    setShown(View, true);
}

Routine AICharacterControl::Distance() {
    co_await wait(15);
    ChaseDistance1 = ChaseDistance;
}

Routine AICharacterControl::DeathDestroy() {
    co_await wait(0.8);
    World& w = world();
    // Spawned after the wait and before the removal, so the effect appears where the body ended
    // up.
    if (PortalEffect) w.spawn(*PortalEffect, transform().position(), Quat::euler(-90, 0, 0));
    w.remove(&gameObject());
}

Routine AICharacterControl::VorgoCatchedPlayer() {
    co_await wait(0.1);
    world().remove(&gameObject());
}

namespace {
// Fields and operations are registered under these strings, so renaming a member is harmless as
// long as its string stays.
const Registration reg = registerComponent<AICharacterControl>("AICharacterControl", [](auto& t) {
    using A = AICharacterControl;
    t.field("Waypoints", &A::Waypoints);
    t.field("ThisIsVorgo", &A::ThisIsVorgo);
    t.field("View", &A::View);
    t.field("AlarmSound", &A::AlarmSound);
    t.field("LevelMusic", &A::LevelMusic);
    t.field("ChaseMusic", &A::ChaseMusic);
    t.field("ChaseDistance", &A::ChaseDistance);
    t.field("FastestSpeed", &A::FastestSpeed);
    t.field("ChaseSpeed", &A::ChaseSpeed);
    t.field("ViewDirectionMarker", &A::ViewDirectionMarker);
    t.field("PortalEffect", &A::PortalEffect);
    t.field("agent", &A::agent);
    t.field("character", &A::character);
    t.field("animator", &A::animator);
    t.field("Player", &A::Player);
    t.field("Manager", &A::Manager);
    t.field("EnemySpawner", &A::EnemySpawner);
    t.field("target", &A::target);
    t.field("normalSpeed", &A::normalSpeed);
    t.field("Alarm", &A::Alarm);
    t.field("Stop", &A::Stop);
    t.field("ChaseDistance1", &A::ChaseDistance1);
    t.field("CurrentDistance", &A::CurrentDistance);
    t.field("RandomDeath", &A::RandomDeath);
    t.property("MainNextWay", &A::MainNextWay);
    t.op("StartWalk", &A::StartWalk);
    t.op("StopMethod", &A::StopMethod);
    t.op("SetTarget", &A::SetTarget);
});
} // namespace

} // namespace vorgo
