// A pile of logs held back by planks. Used with the action button (or E) while the view
// trigger is in its volume: the planks go, the logs are let go to roll down under gravity
// and their constant force, get a push along this object's facing half a second later,
// and lose the constant force after 4 s; the rumble plays and is removed 12 s later.
// Logs are tagged "Log", so the crates they roll into break (CrackedBoxes).
#pragma once

#include <vector>

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace vorgo {

class Logs : public Component {
public:
    // Per-object settings
    ObjectRef ActionButton;
    ObjectRef Planks;               // what holds the logs
    std::vector<ObjectRef> Woods;   // the logs: rigid bodies, kinematic while held, with a ConstantForce
    TemplateRef LogSound;
    float PushForce = 0;            // the push's impulse

    // State
    bool Active = false;            // the view trigger is inside the volume
    ObjectRef logSound;             // the last sound spawned

    static constexpr double kPushDelay = 0.5;
    static constexpr double kForceTime = 4;
    static constexpr double kSoundLife = 12;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();

private:
    Routine push();
    Routine stopForces();
};

} // namespace vorgo
