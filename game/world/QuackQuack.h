// A duck that quacks once, a random while after it starts: its sound source is switched
// off and on, so a source that plays when switched on plays its clip again.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class QuackQuack : public Component {
public:
    float minDelay = 1, maxDelay = 10;

    void onStart() override;

private:
    Routine quackLater(double seconds);
};

} // namespace vorgo
