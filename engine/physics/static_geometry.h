// The static colliders of a world as world-space boxes and triangles: what the navigation
// bake walks on and around. Static means active, enabled, solid and without a rigidbody.
#pragma once

#include <functional>

#include "engine/core/math.h"

namespace vorgo {

class World;

struct StaticGeometrySink {
    std::function<void(Vec3 center, Vec3 halfExtents, Quat rotation)> box;
    // Front face clockwise, seen from the front (our left-handed convention).
    std::function<void(Vec3 a, Vec3 b, Vec3 c)> triangle;
};

// Boxes as they are; spheres and capsules as their bounding boxes; meshes and terrains
// as triangles.
void collectStaticGeometry(World& world, const StaticGeometrySink& sink);

} // namespace vorgo
