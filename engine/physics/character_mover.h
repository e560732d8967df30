// Capsule character mover: moves by a displacement with sweep-and-slide, steps up small
// ledges, reports which sides touched. Bodies cannot push it; triggers see it.
#pragma once

#include "engine/physics/physics_types.h"

#include <functional>
#include <optional>
#include <vector>

namespace vorgo::phys {

class PhysicsWorld;

struct CharacterMoverSettings {
    float radius = 0.5f;
    float height = 2.0f;     ///< full capsule height, caps included
    Vec3 center{};           ///< capsule centre relative to the mover's position
    float stepOffset = 0.3f; ///< highest ledge walked up without a jump
    float slopeLimit = 45.0f; ///< degrees; steeper surfaces act as walls
    float skinWidth = 0.08f; ///< gap kept to surfaces so sweeps start clear
    float minMoveDistance = 0.0f; ///< shorter moves are skipped
    int layer = 0;
    uint64_t userValue = 0;
};

/// Sides of the capsule that touched something during the last move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

/// One collider touched during a move, reported once per collider per move.
struct MoverHit {
    ColliderId collider;
    BodyId body; ///< null for static colliders
    uint64_t userValue = 0;
    Vec3 point{};
    Vec3 normal{};
    Vec3 moveDirection{}; ///< unit direction of the requested displacement
    float moveLength = 0; ///< length of the requested displacement
};

class CharacterMover {
public:
    /// The mover must not outlive `world`.
    CharacterMover(PhysicsWorld& world, const CharacterMoverSettings& settings, Vec3 position);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

    /// Moves as far as the world lets it. Hits are reported through the hit callback before
    /// this returns; the callback may push bodies but must not move or destroy the mover.
    CollisionFlags move(Vec3 displacement);

    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Actual displacement of the last move divided by the world's fixed step.
    Vec3 velocity() const { return velocity_; }
    const std::vector<MoverHit>& lastHits() const { return hits_; }
    void setHitCallback(std::function<void(const MoverHit&)> callback) { onHit_ = std::move(callback); }

    Vec3 position() const { return position_; }
    /// Teleport: no sweep, velocity unchanged.
    void setPosition(Vec3 position);
    const CharacterMoverSettings& settings() const { return settings_; }
    float radius() const { return settings_.radius; }
    float height() const { return settings_.height; }
    ColliderId collider() const { return collider_; }
    /// A disabled mover is out of the world: nothing sees it, its moves do nothing.
    void setEnabled(bool enabled);
    bool isEnabled() const;

private:
    void place(Vec3 center, bool teleport);

    PhysicsWorld& world_;
    CharacterMoverSettings settings_;
    ColliderId collider_;
    Vec3 position_;
    Vec3 velocity_{};
    CollisionFlags flags_ = CollisionFlags::None;
    std::vector<MoverHit> hits_;
    std::function<void(const MoverHit&)> onHit_;
};

} // namespace vorgo::phys
