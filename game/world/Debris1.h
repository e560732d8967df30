// A piece that just goes 4 to 6 s after it starts, with no push.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class Debris1 : public Component {
public:
    void onStart() override;
};

} // namespace vorgo
