// The capsule character mover: moved by code with Move(), never by the physics. It slides
// along walls, walks up steps of up to stepOffset and slopes of up to slopeLimit, and
// tells which sides touched. Every collider a move runs into is reported to the components
// of its object through onControllerColliderHit, once per collider and move. Trigger
// volumes see it like any collider; bodies do not push it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/collision.h"
#include "engine/physics/physics_types.h"

namespace vorgo {

class PhysicsSystem;
namespace phys {
class CharacterMover;
}

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(uint8_t(a) | uint8_t(b)); }
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) { return CollisionFlags(uint8_t(a) & uint8_t(b)); }
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    float radius = 0.5f;
    float height = 2;      // caps included
    Vec3 center;           // of the capsule, from the object's position
    float stepOffset = 0.3f;
    float slopeLimit = 45; // degrees
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` as far as the world allows; the object's position follows.
    CollisionFlags Move(Vec3 motion);

    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Of the last move: its displacement over the frame time it ran in.
    Vec3 velocity() const { return velocity_; }

    Vec3 ClosestPoint(Vec3 position) const override;

    void onActivate() override;
    void onDeactivate() override;
    void onRemove() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<phys::CharacterMover> mover_;
    Vec3 lastPosition_; // where the mover put the object; anything else is a teleport
    float builtRadius_ = 0, builtHeight_ = 0;
    Vec3 builtCenter_;
    int builtLayer_ = 0;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_;
};

} // namespace vorgo
