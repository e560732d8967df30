// Mesh geometry on the CPU side, and the generators for the built-in shapes.
//
// Winding rule (also for custom meshes): a triangle (a, b, c) faces the side that
// cross(b - a, c - a) points to. In our left-handed world that is a clockwise turn seen
// from the front; back faces are culled unless the material is double-sided.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vorgo {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// Built-in shapes, all centred on the origin, y up:
//   box       1 x 1 x 1
//   sphere    diameter 1
//   capsule   diameter 1, height 2 (along y)
//   cylinder  diameter 1, height 2 (along y), with caps
//   cone      base diameter 1 at y = -0.5, apex at y = +0.5, with a base cap
//   plane     1 x 1 in x and z at y = 0, facing +y
enum class BuiltinMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane };
constexpr int kBuiltinMeshCount = 6;

MeshData makeBox();
MeshData makeSphere(int segments = 20, int rings = 12);
MeshData makeCapsule(int segments = 20, int ringsPerCap = 6);
MeshData makeCylinder(int segments = 20);
// segments = 4 gives a square pyramid (a roof).
MeshData makeCone(int segments = 20);
MeshData makePlane();
MeshData makeBuiltin(BuiltinMesh which);

} // namespace vorgo
