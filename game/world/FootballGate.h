// A football goal: the ball (named "Ball") leaving its volume, whichever way, sets off a
// short celebration above the goal line.
#pragma once

#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class FootballGate : public Component {
public:
    TemplateRef GoalEffect;
    ObjectRef goalEffect; // the copy spawned last

    void onTriggerExit(Collider& other) override;
};

} // namespace vorgo
