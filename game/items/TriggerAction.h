// Two objects that trade places: one shown, the other hidden.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class TriggerAction : public Component {
public:
    ObjectRef Obj1, Obj2;

    void ActivateObj1();
    void ActivateObj2();
};

} // namespace vorgo
