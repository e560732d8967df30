// A little duck of the duck arena (tag "LittleDuckBonus"), walked by the brain between
// the waypoints tagged "WaypointLittleDuck"; a redirect volume named "SpawnLittleDuck"
// sends it on to that volume's TargetForDuck. After [TurnTimeMin, TurnTimeMax] seconds it
// may turn, once TurnEverySeconds has run down and while there are fewer muscle ducks
// than the controller's MaxMuscleDuckNumber: it becomes a muscle duck, or a bomb duck
// with BombDuckChance percent. The opening pair turns on a timer of its own.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class AICharacterControl;
class Animator;

class LittleDuckBonus : public Component {
  public:
    // Per-object settings
    TemplateRef TurnCharacter; // the muscle duck
    TemplateRef BombDuck;      // the bomb duck
    float Speed = 1;
    float TurnTimeMin = 6, TurnTimeMax = 12;
    float TurnEverySeconds = 2; // counted down; no turn before it reaches 0
    int BombDuckChance = 25;
    float TimeFirstTurn = 3; // the opening pair's turning time

    // Run-time state
    bool Turnable = false;
    std::vector<ObjectRef> Waypoints;
    ComponentRef<Animator> animator;
    ComponentRef<AICharacterControl> brain;
    ObjectRef DuckController;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

    void Turn();
    // The opening pair: Turn after TimeFirstTurn, or TimeFirstTurn + 1 seconds.
    void FirstTurns();
    void FirstTurnsSecond();

  private:
    void walkToWaypoint();
    Routine TurnableIn(float seconds);
    Routine TurnAfter(float seconds);

    bool turned_ = false;
};

} // namespace vorgo
