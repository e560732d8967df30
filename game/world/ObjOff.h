// Switches an object off a random while after it starts, or at once on objOff().
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class ObjOff : public Component {
public:
    ObjectRef Obj;
    float TimerMin = 0, TimerMax = 0;

    void onStart() override;
    void objOff();

private:
    Routine offLater(double seconds);
};

} // namespace vorgo
