/*
 * Finds closest points, terrain heights and volumes for shapes in their own local frames, with no
 * state kept between calls. Boxes, spheres and capsules are solid, so a point inside comes back
 * unchanged, while meshes and height fields give a point on their surface. Both surface searches
 * rest on closestOnTriangle, and the height-field search first samples the height at the query
 * point to limit the cells it visits. Capsules stand along y about their centre; height fields
 * start at the local origin and run toward positive x and z.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace vorgo::phys::geometry {

Vec3 closestOnBox(const BoxShape& box, Vec3 p) {
    Vec3 h = box.halfExtents;
    return {clamp(p.x, -h.x, h.x), clamp(p.y, -h.y, h.y), clamp(p.z, -h.z, h.z)};
}

Vec3 closestOnSphere(const SphereShape& sphere, Vec3 p) {
    float d = p.length();
    // Testing the inside first also keeps a point at the centre, where d is 0, away from the
    // division.
    return d <= sphere.radius ? p : p * (sphere.radius / d);
}

Vec3 closestOnCapsule(const CapsuleShape& capsule, Vec3 p) {
    // Half the segment between the cap centres: height 2 and radius 0.5 give 0.5. At zero the
    // capsule is a sphere.
    float half = std::max(capsule.height * 0.5f - capsule.radius, 0.0f);
    Vec3 axis{0, clamp(p.y, -half, half), 0};
    Vec3 d = p - axis;
    float len = d.length();
    // With those sizes, (0, 3, 0) has its axis point at (0, 0.5, 0) and is pulled in to (0, 1, 0),
    // the top of the capsule.
    return len <= capsule.radius ? p : axis + d * (capsule.radius / len);
}

// Region tests after Ericson, Real-Time Collision Detection 5.1.5.
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc is c's unnormalised weight; when it is not positive, p projects onto ab or beyond it. As
    // d1 - d3 is the squared length of ab, the ratio is the fraction along that edge. For a (0, 0,
    // 0), b (4, 0, 0), c (0, 0, 4) and p (1, 2, -1), it is 4 / 16, giving (1, 0, 0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Past every corner and edge test, p projects inside the triangle, so the weights are scaled
    // to sum to 1 and a takes the remainder.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

std::optional<Vec3> closestOnMesh(const MeshShape& mesh, Vec3 p) {
    std::optional<Vec3> best;
    float bestD = 0;
    // Adding to i instead of subtracting from the unsigned size avoids wrapping on an empty list;
    // leftover indices short of a triple are ignored.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec3 q = closestOnTriangle(p, mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                                   mesh.vertices[mesh.indices[i + 2]]);
        float d = (q - p).lengthSquared();
        if (!best || d < bestD) best = q, bestD = d;
    }
    return best;
}

namespace {
// Rows run along x, so with countX 4 the sample at x 2, z 1 is number 6.
float sampleAt(const HeightFieldShape& f, int x, int z) { return f.heights[size_t(z) * f.countX + x]; }
Vec3 vertexAt(const HeightFieldShape& f, int x, int z) {
    return {x * f.spacingX, sampleAt(f, x, z), z * f.spacingZ};
}
} // namespace

std::optional<float> heightFieldHeight(const HeightFieldShape& f, float x, float z) {
    if (f.countX < 2 || f.countZ < 2) return std::nullopt;
    float gx = x / f.spacingX, gz = z / f.spacingZ;
    if (gx < 0 || gz < 0 || gx > float(f.countX - 1) || gz > float(f.countZ - 1)) return std::nullopt;
    // The far edge belongs to the last cell: with 5 samples, gx 4 gives cell 3 and fx 1, not a
    // cell past the end.
    int cx = std::min(int(gx), f.countX - 2), cz = std::min(int(gz), f.countZ - 2);
    float fx = gx - float(cx), fz = gz - float(cz);
    float h00 = sampleAt(f, cx, cz), h10 = sampleAt(f, cx + 1, cz);
    float h01 = sampleAt(f, cx, cz + 1), h11 = sampleAt(f, cx + 1, cz + 1);
    // Bullet splits each cell along the diagonal from (x + 1, z) to (x, z + 1).
    if (fx + fz <= 1) return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    // The far triangle is measured back from h11. On the diagonal both formulas give the same mix
    // of h10 and h01, so the surface has no step.
    return h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
}

std::optional<Vec3> closestOnHeightField(const HeightFieldShape& f, Vec3 p) {
    if (f.countX < 2 || f.countZ < 2) return std::nullopt;
    // The surface straight above or below bounds the search to cells within that distance.
    float maxX = (f.countX - 1) * f.spacingX, maxZ = (f.countZ - 1) * f.spacingZ;
    Vec3 under{clamp(p.x, 0, maxX), 0, clamp(p.z, 0, maxZ)};
    under.y = *heightFieldHeight(f, under.x, under.z);
    float reach = (under - p).length();
    // With spacing 1, p.x 5.5 and reach 1.2, the cells run from 4 to 6.
    int x0 = std::max(0, int(std::floor((p.x - reach) / f.spacingX)));
    int x1 = std::min(f.countX - 2, int(std::floor((p.x + reach) / f.spacingX)));
    int z0 = std::max(0, int(std::floor((p.z - reach) / f.spacingZ)));
    int z1 = std::min(f.countZ - 2, int(std::floor((p.z + reach) / f.spacingZ)));
    Vec3 best = under;
    float bestD = reach * reach;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            Vec3 a = vertexAt(f, x, z), b = vertexAt(f, x + 1, z);
            Vec3 c = vertexAt(f, x, z + 1), d = vertexAt(f, x + 1, z + 1);
            // Both triangles share the edge from b to c, the same diagonal heightFieldHeight uses,
            // so the two functions describe one surface.
            for (Vec3 q : {closestOnTriangle(p, a, c, b), closestOnTriangle(p, b, c, d)}) {
                float dd = (q - p).lengthSquared();
                if (dd < bestD) best = q, bestD = dd;
            }
        }
    }
    return best;
}

float volume(const ColliderShape& shape) {
    if (auto* b = std::get_if<BoxShape>(&shape)) return 8 * b->halfExtents.x * b->halfExtents.y * b->halfExtents.z;
    if (auto* s = std::get_if<SphereShape>(&shape)) return 4.0f / 3.0f * kPi * s->radius * s->radius * s->radius;
    if (auto* c = std::get_if<CapsuleShape>(&shape)) {
        // The height includes both caps, so the cylinder is what remains between them, and the
        // caps together make one sphere.
        float r = c->radius, cyl = std::max(c->height - 2 * r, 0.0f);
        return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
    }
    // Meshes and height fields have no inside and count as zero.
    return 0;
}

} // namespace vorgo::phys::geometry
