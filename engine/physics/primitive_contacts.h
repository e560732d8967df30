// Exact contact generation for the pairs of round shapes and boxes the game meets most
// (sphere-box, capsule-box, sphere-capsule, capsule-capsule, either order). Bullet sends
// these to its general convex solver (GJK, some thousands of instructions a pair); these
// closed forms give the same contact (normal on B, point on B, signed distance, the same
// breaking threshold) for a fraction of that. Every other pair keeps Bullet's algorithm.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <memory>

namespace vorgo::phys {

/// The create functions. They must outlive every dispatcher they are installed in.
class PrimitiveContacts {
public:
    PrimitiveContacts();
    ~PrimitiveContacts();
    PrimitiveContacts(const PrimitiveContacts&) = delete;
    PrimitiveContacts& operator=(const PrimitiveContacts&) = delete;

    void install(btCollisionDispatcher& dispatcher) const;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> create_;
};

} // namespace vorgo::phys
