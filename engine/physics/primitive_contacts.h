// Exact contact generation for the pairs of round shapes and boxes the game meets most
// (sphere-box, capsule-box, sphere-capsule, capsule-capsule, either order). Bullet sends
// these to its general convex solver (GJK, some thousands of instructions a pair); these
// closed forms give the same contact (normal on B, point on B, signed distance, the same
// breaking threshold) for a fraction of that. Every other pair keeps Bullet's algorithm.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <memory>
#include <span>

namespace vorgo::phys {

/// A pair of whole objects with a trigger on one side. Nobody needs its contact points, only
/// whether it touches: its points are kept by the rules of Bullet's persistent manifold (the
/// same replacement, breaking distance and drift), so it touches on the same steps, including
/// the steps after parting while an old point still holds, but it has no Bullet manifold.
struct TriggerTouch {
    const btCollisionObject* body0 = nullptr;
    const btCollisionObject* body1 = nullptr;
    bool touching = false; // a kept point at or under zero distance after the last test
};

/// The create functions. They must outlive every dispatcher they are installed in.
class PrimitiveContacts {
public:
    /// With `trackTriggers`, trigger pairs of whole objects are TriggerTouches (see
    /// triggerPairs) and leave no manifold in the dispatcher; without, every pair fills a
    /// Bullet manifold.
    explicit PrimitiveContacts(bool trackTriggers = false);
    ~PrimitiveContacts();
    PrimitiveContacts(const PrimitiveContacts&) = delete;
    PrimitiveContacts& operator=(const PrimitiveContacts&) = delete;

    void install(btCollisionDispatcher& dispatcher) const;

    /// The trigger pairs alive in the broadphase, in no particular order.
    std::span<TriggerTouch* const> triggerPairs() const;

private:
    struct Create;
    std::unique_ptr<Create> create_;
};

} // namespace vorgo::phys
