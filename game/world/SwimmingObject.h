// A body that floats: inside a river its floaters below the surface push it up, the
// deeper the harder, and the current carries it. Out of the water it has air drag.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class Rigidbody;

class SwimmingObject : public Component {
public:
    std::vector<ObjectRef> floaters; // points where buoyancy acts (children, usually)
    float underWaterDrag = 3;
    float underWaterAngularDrag = 1;
    float airDrag = 0;
    float airAngularDrag = 0.05f;
    float floatingPower = 15;
    ObjectRef Water; // its height is the surface; the last river that touched us

    ComponentRef<Rigidbody> m_Rigidbody;
    bool underWater = false;
    bool inWater = false;
    int floatersUnderWater = 0;

    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void setDrag(Rigidbody& body, bool water);
};

} // namespace vorgo
