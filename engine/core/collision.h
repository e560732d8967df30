// What the physics system hands to trigger and contact hooks. Collider components of
// the physics module derive from Collider.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vorgo {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    // The point of the collider nearest to `position`; the position itself when inside.
    virtual Vec3 ClosestPoint(Vec3 position) const { return position; }
    // The body this collider belongs to, if any.
    virtual Rigidbody* attachedRigidbody() const { return nullptr; }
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

class CharacterController;

// A collider that a character controller's move ran into; sent to every component of the
// controller's object.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, if it has one
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

} // namespace vorgo
