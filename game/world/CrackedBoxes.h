// A wooden box that bursts into its debris when a log rolls into it, or, if GrassFloor
// is set, when it lands on the grass.
#pragma once

#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class CrackedBoxes : public Component {
public:
    TemplateRef BoxDebris;
    bool GrassFloor = false;
    ObjectRef boxDebris; // the copy spawned last

    void onTriggerEnter(Collider& other) override;

private:
    void burst();
    bool broken_ = false;
};

} // namespace vorgo
