// A label that shows the arena's record, in the cannon arena only.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class RecordCounter : public Component {
  public:
    ObjectRef Records; // carries the Record

    void onFrame() override;
};

} // namespace vorgo
