// Exact geometry on our shapes in their local frames: closest points and terrain heights.
#pragma once

#include "engine/physics/physics_types.h"

#include <optional>

namespace vorgo::phys::geometry {

Vec3 closestOnBox(const BoxShape& box, Vec3 p);
Vec3 closestOnSphere(const SphereShape& sphere, Vec3 p);
Vec3 closestOnCapsule(const CapsuleShape& capsule, Vec3 p);
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);
/// Nearest point of the mesh surface (meshes have no inside); none for an empty mesh.
std::optional<Vec3> closestOnMesh(const MeshShape& mesh, Vec3 p);
/// Height of the surface over local (x, z), split into triangles as Bullet does; none outside.
std::optional<float> heightFieldHeight(const HeightFieldShape& field, float x, float z);
/// Nearest point of the terrain surface; none when the field is empty.
std::optional<Vec3> closestOnHeightField(const HeightFieldShape& field, Vec3 p);
/// Volume, used to share a body's mass out among its colliders.
float volume(const ColliderShape& shape);

} // namespace vorgo::phys::geometry
