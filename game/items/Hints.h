// Hides its own object a set time after StartHint(); used by every text that should
// vanish by itself.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class Hints : public Component {
public:
    float HintTime = 5;
    float delay = 0;
    bool isOn = false;

    void StartHint();
    void onFrame() override;
};

} // namespace vorgo
