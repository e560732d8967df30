// A joint between two rigid bodies, as rag dolls are built: the body on this object is
// held to `connectedBody` at `anchor`, free to twist about `axis` between the two twist
// limits and to swing about `swingAxis` (swing1) and about the axis square to both
// (swing2), each within plus or minus its limit. Degrees; the anchor and axes are in the
// object's local axes. Two linked bodies never collide with each other.
//
// The joint holds while both bodies are in the physics world and at least one of them is
// moved by the physics: a rag doll's bones, kinematic while they are animated, hang
// together only once they are let go. The limits are measured from the pose the two
// bodies are in at that moment; a limit is met once it is passed, so a very fast swing
// overshoots it by about a step's motion. It lets go when either body leaves the physics
// world (deactivated or removed) or both turn kinematic, and takes hold again, from the
// poses of then, when that changes back. Checked at every physics step, before the step.
//
// Scene entry: {"type": "CharacterJoint", "connectedBody": "Ragdoll/Chest",
//               "anchor": [0, 0.3, 0], "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
//               "lowTwistLimit": -20, "highTwistLimit": 20, "swing1Limit": 60, "swing2Limit": 30}
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace vorgo {

class Rigidbody;

class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    ComponentRef<Rigidbody> connectedBody;
    Vec3 anchor;
    Vec3 axis{1, 0, 0};
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;

    // The two bodies are held together now.
    bool holding() const;

    // Takes hold or lets go before the physics steps.
    void onPhysicsStep() override;
    void onDeactivate() override;
    void onRemove() override;

private:
    struct Link;
    void letGo();

    std::unique_ptr<Link> link_;
};

} // namespace vorgo
