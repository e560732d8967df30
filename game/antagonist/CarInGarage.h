// The car in the garage: with the canister the player fills its tank, and once the garage
// gate is open he drives off. The car's own controller plays the escape and the crash
// ("TankFill", "CarEscape"; states "CarEscape", "End", "End1"); when it has ended, the
// after-crash cutscene ("CutScenes" → "AfterCrash") is switched on.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class Animator;

class CarInGarage : public Component {
public:
    // Per-object settings
    ObjectRef TankHint;        // the tank cannot be filled yet
    ObjectRef GateHint;        // the tank is full, the gate is shut
    ObjectRef OpenGateMarker;  // active while the garage gate is open
    ObjectRef UI;              // the on-screen controls
    bool Called = false;       // true: the watch of the escape animation is off

    // Run-time state
    ComponentRef<Animator> animator;
    ObjectRef ActionButtonParrent, ActionButton, Player;
    bool Active = false;       // the player's view is on the car
    bool TankFilled = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();

private:
    void _OnClick() { DoSmthng(); }
    void playerOff();
    Routine HideCommentDelay();
};

} // namespace vorgo
