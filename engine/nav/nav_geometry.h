// The triangle soup a navigation mesh is baked from: world-space triangles of
// the static level (floors, walls, obstacles).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vorgo {

/// Which way round a triangle's corners run when it is seen from its front.
/// Our convention (left-handed, y up) is clockwise: the front normal of a, b, c
/// is cross(b - a, c - a) with the plain component formula. Sources that use
/// the other order say so, and the bake swaps two corners.
enum class FrontFace : std::uint8_t { Clockwise, CounterClockwise };

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    FrontFace frontFace = FrontFace::Clockwise;

    bool empty() const { return indices.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    /// Appends one triangle facing the side from which a, b, c run clockwise.
    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
    /// Appends a rectangle from four corners in clockwise order seen from its front.
    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    /// Appends a horizontal, up-facing rectangle at height y.
    void addFloor(float minX, float minZ, float maxX, float maxZ, float y = 0.0f);
    /// Appends a closed box with outward faces.
    void addBox(Vec3 center, Vec3 halfExtents, const Quat& rotation = Quat::identity());
    /// Appends all of other's triangles, converted to this soup's front face.
    void append(const NavGeometry& other);
};

}  // namespace vorgo
