// Vorgo's brain: patrols the waypoints, raises the alarm, chases the player, gives up,
// is knocked out by fast boxes and catches the player. The same brain walks every duck.
//
// Walking: the brain reads the path from its navigation agent and hands the body
// (ThirdPersonCharacter) one move vector per frame; the body turns and moves the object.
// So the agent only plans: at creation its updatePosition and updateRotation are turned
// off, and every frame the brain tells it where the body got to. That keeps the body's
// speed multipliers (the ever faster copies of the cannon arena) in effect.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class Animator;
class NavMeshAgent;
class ThirdPersonCharacter;

class AICharacterControl : public Component {
  public:
    // Per-object settings
    std::vector<ObjectRef> Waypoints;
    bool ThisIsVorgo = true;
    ObjectRef View;
    ObjectRef AlarmSound;
    ObjectRef LevelMusic, ChaseMusic;
    float ChaseDistance = 20;
    float FastestSpeed = 3.5f;
    float ChaseSpeed = 5;
    TemplateRef ViewDirectionMarker;
    TemplateRef PortalEffect;

    // Run-time state
    ComponentRef<NavMeshAgent> agent;
    ComponentRef<ThirdPersonCharacter> character;
    ComponentRef<Animator> animator;
    ObjectRef Player, Manager, EnemySpawner;
    ObjectRef target;
    float normalSpeed = 0;
    bool Alarm = false;
    bool Stop = false;
    float ChaseDistance1 = 0;
    float CurrentDistance = 0;
    int RandomDeath = 0;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDeactivate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void StartWalk();
    void StopMethod();
    void SetTarget(GameObject* t);

    // A NextWay routine is waiting.
    bool MainNextWay() const { return nextWayPending_ > 0; }

  private:
    Routine ChaseMusicStart();
    Routine NextWay(uint32_t ticket);
    Routine ViewOn();
    Routine Distance();
    Routine DeathDestroy();
    Routine VorgoCatchedPlayer();

    void startChase();
    void walkTo(int first); // a random waypoint from index `first` on becomes the target
    void stopNextWay();
    void setSpeed(float s);
    void setStepRate(float r);

    uint32_t nextWayTicket_ = 0;
    int nextWayPending_ = 0;
};

} // namespace vorgo
