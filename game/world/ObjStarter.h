// Shows another object when its own object first comes on.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class ObjStarter : public Component {
public:
    ObjectRef Obj;

    void onStart() override;
};

} // namespace vorgo
