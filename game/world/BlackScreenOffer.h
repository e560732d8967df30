// Hides its own object; called by the end of a black screen's fade.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class BlackScreenOffer : public Component {
public:
    void Off();
};

} // namespace vorgo
