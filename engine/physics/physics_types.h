// Plain value types of the physics module: handles, shapes, settings, hits and events.
#pragma once

#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace vorgo::phys {

/// Handle of a rigid body. A handle of a destroyed body reads as invalid (the generation no
/// longer matches), so stale handles are detected instead of touching a reused slot.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: never valid
    constexpr bool isNull() const { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
    constexpr auto operator<=>(const BodyId&) const = default;
};

/// Handle of a collider (also of a character mover's capsule).
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool isNull() const { return generation == 0; }
    constexpr bool operator==(const ColliderId&) const = default;
    constexpr auto operator<=>(const ColliderId&) const = default;
};

/// Layers 0..31; a mask has bit `1 << layer` set for each layer it includes.
using LayerMask = uint32_t;
constexpr int kLayerCount = 32;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr int kIgnoreRaycastLayer = 2;
/// What a ray cast tests when the caller names no layers: all but "ignore ray cast".
constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr LayerMask layerBit(int layer) { return 1u << (layer & 31); }

// --- Shapes (sizes in metres, in the collider's local frame) ---

struct BoxShape {
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
/// Capsule along the local y axis; `height` is the full height, caps included.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};
/// Static triangle mesh; three indices per triangle.
struct MeshShape {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};
/// Terrain: a grid of heights, `countX` samples along x by `countZ` along z, stored row by
/// row (`heights[z * countX + x]`). Sample (0, 0) sits at the collider's origin; the grid
/// extends along +x and +z with the given spacing.
struct HeightFieldShape {
    int countX = 0;
    int countZ = 0;
    float spacingX = 1.0f;
    float spacingZ = 1.0f;
    std::vector<float> heights;
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, HeightFieldShape>;

// --- Creation settings ---

struct BodySettings {
    Vec3 position{};
    Quat rotation{};
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0.0f;           ///< linear: velocity *= 1 / (1 + drag * dt) per step
    float angularDrag = 0.05f;   ///< the same for the angular velocity
    bool freezeRotation = false; ///< forces and contacts never turn the body
    bool continuous = false;     ///< swept collision against fast motion through thin walls
    uint64_t userValue = 0;
};

/// Which of a collider's events anyone listens to; pairs no side listens to are never
/// gathered (no events, no partners).
enum Listening : uint8_t { kListenNone = 0, kListenTriggers = 1, kListenContacts = 2, kListenAll = 3 };

struct ColliderSettings {
    ColliderShape shape = BoxShape{};
    /// Pose relative to the body; for a collider without a body, its pose in the world.
    Vec3 center{};
    Quat rotation{};
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    /// Two stationary colliders never pair, unless both are triggers. Static colliders
    /// always start stationary; setStationary(false) once the owner moves one.
    bool stationary = false;
    uint8_t listens = kListenAll; ///< Listening bits
    uint64_t userValue = 0;
};

// --- Forces ---

/// How a force or torque is applied (the usual four modes of game engines).
enum class ForceMode : uint8_t {
    Force,          ///< continuous, mass-weighted: acts over the next step
    Acceleration,   ///< continuous, ignores mass
    Impulse,        ///< instant, mass-weighted
    VelocityChange, ///< instant, ignores mass
};

/// Applied again before every step while the body lives; relative parts are in body axes.
struct ConstantForce {
    Vec3 force{};
    Vec3 relativeForce{};
    Vec3 torque{};
    Vec3 relativeTorque{};
    bool operator==(const ConstantForce&) const = default;
};

// --- Queries ---

enum class QueryTriggers : uint8_t {
    UseWorldSetting, ///< PhysicsWorld::queriesHitTriggers()
    Collide,
    Ignore,
};

struct QueryFilter {
    LayerMask mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::UseWorldSetting;
    ColliderId ignore{}; ///< one collider to pass through (often the caster's own)
};

struct RaycastHit {
    ColliderId collider;
    BodyId body;      ///< null for colliders without a body
    uint64_t userValue = 0;
    Vec3 point{};     ///< where the ray (or the swept sphere) touches the surface
    Vec3 normal{};    ///< surface normal at the hit, facing the caster
    float distance = 0; ///< along the cast direction from its origin
};

// --- Events, collected during step() ---

enum class ContactPhase : uint8_t { Enter, Stay, Leave };

/// A trigger volume and another collider overlapping. When both are triggers, `trigger` is the
/// one with the smaller handle. Receivers on both sides are meant to be told.
struct TriggerEvent {
    ColliderId trigger;
    ColliderId other;
    uint64_t triggerUser = 0;
    uint64_t otherUser = 0;
    ContactPhase phase = ContactPhase::Enter;
};

struct ContactPoint {
    Vec3 point{};      ///< on the surface of b
    Vec3 normal{};     ///< from b towards a
    float separation = 0; ///< negative while penetrating
};

/// Two solid colliders touching, at least one of them on a moving (non-kinematic) body.
struct ContactEvent {
    ColliderId a;
    ColliderId b;
    uint64_t userA = 0;
    uint64_t userB = 0;
    ContactPhase phase = ContactPhase::Enter;
    Vec3 relativeVelocity{}; ///< velocity of a minus velocity of b before the step
    int pointCount = 0;      ///< 0 on Leave
    std::array<ContactPoint, 4> points{};
};

struct DebugLine {
    Vec3 from;
    Vec3 to;
    Color color;
};

} // namespace vorgo::phys
