// A building's inside volume: while the player is in it, the outside walls and roof give
// way to the inside.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class HauseHider : public Component {
  public:
    ObjectRef HideObject;   // the outside; without it nothing happens
    ObjectRef InnerObjects; // the inside

    void onStart() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace vorgo
