// On a foot trigger: drops a short-lived step effect where the foot touches wooden or
// grassy floor.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class FootStepsSpawner : public Component {
public:
    TemplateRef WoodSteps, GrassSteps;
    ObjectRef footStep; // the copy spawned last

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    void drop(const TemplateRef& effect);
};

} // namespace vorgo
