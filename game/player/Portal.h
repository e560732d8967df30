// One end of a portal pair for thrown objects: what enters comes out at LinkedPortal,
// keeping its rotation and velocity.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class Portal : public Component {
public:
    ObjectRef LinkedPortal;

    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
