// What the physics system hands to trigger and contact hooks. Collider components of
// the physics module derive from Collider.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vorgo {

class Collider : public Component {
public:
    bool isTrigger = false;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;
    float separation = 0;
};

struct Collision {
    Collider* collider = nullptr;       // the other collider
    GameObject* gameObject = nullptr;   // the other collider's object
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

} // namespace vorgo
