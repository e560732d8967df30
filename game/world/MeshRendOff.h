// Hides its object's mesh at start; the object keeps working (triggers, markers).
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class MeshRendOff : public Component {
public:
    void onStart() override;
};

} // namespace vorgo
