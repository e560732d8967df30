// A label that shows the run's count of stopped copies as "N Vorgo", in the cannon
// arena only.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class VorgoCounter : public Component {
  public:
    ObjectRef Records; // carries the Record

    void onFrame() override;
};

} // namespace vorgo
