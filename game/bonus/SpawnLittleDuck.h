// A redirect volume of the duck arena, named "SpawnLittleDuck": a little duck that walks
// into it is sent on to TargetForDuck (the little duck does the sending).
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class SpawnLittleDuck : public Component {
  public:
    ObjectRef TargetForDuck;
};

} // namespace vorgo
