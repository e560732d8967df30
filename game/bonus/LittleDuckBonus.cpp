/*
 * Walks a little duck from waypoint to waypoint by setting the brain's target, and replaces it
 * with another duck when it turns. Two paths lead to Turn: the frame check, which waits for its
 * timers and for room under the controller's limit, and the opening pair's routines, which wait
 * for a fixed time only. Turn itself runs once per duck, whichever path comes first.
 */
#include "game/bonus/LittleDuckBonus.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/bonus/DuckControllerBonus.h"
#include "game/bonus/SpawnLittleDuck.h"
#include "game/common/names.h"
#include "game/common/tags.h"

namespace vorgo {

void LittleDuckBonus::onStart() {
    World& w = world();
    animator = gameObject().getComponent<Animator>();
    brain = gameObject().getComponent<AICharacterControl>();
    if (AICharacterControl* b = brain.get())
        if (NavMeshAgent* a = b->agent.get()) a->speed = Speed;
    // Emptied first, so the list holds only what the tag search finds. The brain and this list
    // must both be set before walkToWaypoint uses them.
    Waypoints.clear();
    for (GameObject* o : w.findAllWithTag(tags::WaypointLittleDuck))
        Waypoints.push_back(o);
    walkToWaypoint();
    startRoutine(TurnableIn(w.random().range(TurnTimeMin, TurnTimeMax)));
    DuckController = w.find(names::DuckController);
}

void LittleDuckBonus::walkToWaypoint() {
    if (Waypoints.empty()) return;
    const ObjectRef& next = Waypoints[size_t(world().random().range(0, int(Waypoints.size())))];
    if (AICharacterControl* b = brain.get()) b->target = next;
    if (GameObject* o = next.get()) o->setActive(true);
}

void LittleDuckBonus::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag(tags::WaypointLittleDuck)) walkToWaypoint();
    // Tested after the waypoint, so an object that is both ends up with the redirect's target.
    if (o.name() == names::SpawnLittleDuck)
        if (auto* redirect = o.getComponent<SpawnLittleDuck>())
            if (AICharacterControl* b = brain.get()) b->target = redirect->TargetForDuck;
}

void LittleDuckBonus::onFrame() {
    TurnEverySeconds -= world().time().deltaTime;
    // The countdown is not restarted. With the default settings it ends after 2 s, before Turnable
    // can come at 6 to 12 s, so the random delay decides; from then on the limit is tested every
    // frame.
    if (TurnEverySeconds > 0 || !Turnable) return;
    const auto* controller = DuckController ? DuckController->getComponent<DuckControllerBonus>() : nullptr;
    if (!controller) return;
    // With a limit of 1, a duck turns while no muscle duck is about (0 < 1) and waits while there
    // is one (1 < 1 fails).
    if (int(world().findAllWithTag(tags::MuscleDuckBonus).size()) < controller->MaxMuscleDuckNumber) Turn();
}

void LittleDuckBonus::Turn() {
    // Once: a timed turn and a frame's turn can fall in the same frame.
    if (turned_) return;
    turned_ = true;
    World& w = world();
    const TemplateRef& next = w.random().percent(BombDuckChance) ? BombDuck : TurnCharacter;
    // Without a template nothing takes the duck's place, but it is still removed below.
    if (next) w.spawn(*next, transform().position(), transform().rotation());
    w.remove(&gameObject());
}

void LittleDuckBonus::FirstTurns() {
    // By default this duck turns at 3 s and the one from FirstTurnsSecond at 4 s. Neither looks at
    // Turnable or the controller's limit.
    startRoutine(TurnAfter(TimeFirstTurn));
}

void LittleDuckBonus::FirstTurnsSecond() {
    startRoutine(TurnAfter(TimeFirstTurn + 1));
}

Routine LittleDuckBonus::TurnableIn(float seconds) {
    co_await wait(seconds);
    Turnable = true;
}

Routine LittleDuckBonus::TurnAfter(float seconds) {
    co_await wait(seconds);
    Turn();
}

namespace {
const Registration reg = registerComponent<LittleDuckBonus>("LittleDuckBonus", [](auto& t) {
    using L = LittleDuckBonus;
    t.field("TurnCharacter", &L::TurnCharacter);
    t.field("BombDuck", &L::BombDuck);
    t.field("Speed", &L::Speed);
    t.field("TurnTimeMin", &L::TurnTimeMin);
    t.field("TurnTimeMax", &L::TurnTimeMax);
    t.field("TurnEverySeconds", &L::TurnEverySeconds);
    t.field("BombDuckChance", &L::BombDuckChance);
    t.field("TimeFirstTurn", &L::TimeFirstTurn);
    t.field("Turnable", &L::Turnable);
    t.field("Waypoints", &L::Waypoints);
    t.field("animator", &L::animator);
    t.field("brain", &L::brain);
    t.field("DuckController", &L::DuckController);
    t.op("Turn", &L::Turn);
    t.op("FirstTurns", &L::FirstTurns);
    t.op("FirstTurnsSecond", &L::FirstTurnsSecond);
});
} // namespace

} // namespace vorgo
