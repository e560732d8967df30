// A short push: its constant force (set in the scene) acts for the first 0.1 s.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class ObjPusher : public Component {
public:
    void onStart() override;

private:
    Routine push();
};

} // namespace vorgo
