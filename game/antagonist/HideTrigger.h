// The hide volume inside a wardrobe: tells the wardrobe door whether the player stands in it.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class HideTrigger : public Component {
  public:
    bool Drobed = false;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace vorgo
