/*
 * Generates the built-in shapes as indexed triangles. Round shapes describe a profile of points
 * from bottom to top, which is swept around the y axis; flat parts are laid out as quads or discs.
 * Their triangles all pass through one helper that reads the vertex normals to settle the winding,
 * so vertices need correct normals before they are joined. Vertices are shared only where both
 * normal and texture coordinate agree.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace vorgo {
namespace {

// Returns the new vertex's index, which callers keep for building triangles.
std::uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle turned to face the way its vertex normals point, so the generators
// need not track winding by hand. Degenerate triangles (at poles and apexes) are dropped.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    Vec3 face = cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the triangle's area, so this drops areas below about
    // 5e-7.
    if (face.lengthSquared() < 1e-12f) return;
    Vec3 n = va.normal + vb.normal + vc.normal;
    // Only the sign matters, so the summed normals need no normalising. Swapping two corners
    // reverses the facing.
    if (dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must run around the outline in either direction, since the quad is split along a-c.
// Each half is oriented or dropped on its own.
void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// One point of a profile revolved around the y axis: radius, height, the profile
// normal (radial part, y part) and the texture v.
struct ProfilePoint {
    // The normal need not be unit length, since it is normalised when the profile is swept.
    float radius, y, normalRadial, normalY, v;
};

// Appends one row of vertices per profile point, so row r, column s sits at base + r * columns +
// s. With 20 segments a row has 21 vertices: the last repeats the first position but has u = 1
// instead of 0, which keeps the texture from running backwards across the seam.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int columns = segments + 1;  // the seam column repeats for the u wrap
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s < columns; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = u * 2.0f * kPi;
            float cs = std::cos(a), sn = std::sin(a);
            addVertex(m, {p.radius * cs, p.y, p.radius * sn},
                      Vec3{p.normalRadial * cs, p.normalY, p.normalRadial * sn}.normalized(),
                      {u, p.v});
        }
    }
    // Written as r + 1 < size because size - 1 would wrap around for an empty profile.
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 3 segments (4 columns) and base 0, r = 1 and s = 2 give the corners 6, 7, 11,
            // 10.
            auto i0 = base + static_cast<std::uint32_t>(r * columns + s);
            auto i1 = i0 + 1;
            auto i2 = i1 + static_cast<std::uint32_t>(columns);
            auto i3 = i0 + static_cast<std::uint32_t>(columns);
            addQuad(m, i0, i1, i2, i3);
        }
    }
}

// A flat disc at height y, radius r, facing up (+1) or down (-1).
void disc(MeshData& m, float y, float r, float facing, int segments) {
    Vec3 n{0, facing, 0};
    std::uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    // One extra rim vertex closes the circle, so i + 1 below exists for the last segment too.
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        float cs = std::cos(a), sn = std::sin(a);
        addVertex(m, {r * cs, y, r * sn}, n, {0.5f + 0.5f * cs, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s) {
        auto i = first + static_cast<std::uint32_t>(s);
        // The same order serves both facings, because the triangle is turned to match the normal.
        addTriangle(m, centre, i, i + 1);
    }
}

// Quarter circle from the equator (t = 0) to a pole (t = 1), for spheres and capsules.
void hemisphereProfile(std::vector<ProfilePoint>& out, float centreY, float sign, int rings,
                       float vFrom, float vTo, bool includeEquator) {
    // Starting at 1 leaves out the equator, for a profile that already ends there.
    for (int i = includeEquator ? 0 : 1; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float a = t * 0.5f * kPi;
        float cr = std::cos(a), sy = std::sin(a);
        out.push_back({0.5f * cr, centreY + sign * 0.5f * sy, cr, sign * sy, lerp(vFrom, vTo, t)});
    }
}

} // namespace

// Each face gets its own four vertices, 24 in all, because faces meeting at a corner need
// different normals there.
MeshData makeBox() {
    MeshData m;
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        Vec3 c = f.n * 0.5f;
        std::uint32_t i[4];
        const float corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            float s = corner[k][0], t = corner[k][1];
            // Shifting by 0.5 centres the face: on +x, corner (0, 0) lands at (0.5, -0.5, -0.5).
            i[k] = addVertex(m, c + f.u * (s - 0.5f) + f.v * (t - 0.5f), f.n, {s, t});
        }
        addQuad(m, i[0], i[1], i[2], i[3]);
    }
    return m;
}

MeshData makeSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    // Rings are shared equally between the halves, so an odd count rounds down: 5 gives 2 per
    // half.
    int half = std::max(rings / 2, 1);
    // South pole up to the equator, then on to the north pole.
    for (int i = half; i >= 1; --i) {
        // Stops short of t = 0, since the call below adds the equator; a second copy would only
        // add a row of dropped triangles.
        float t = static_cast<float>(i) / static_cast<float>(half);
        float a = t * 0.5f * kPi;
        profile.push_back({0.5f * std::cos(a), -0.5f * std::sin(a), std::cos(a), -std::sin(a),
                           0.5f - 0.5f * t});
    }
    hemisphereProfile(profile, 0.0f, 1.0f, half, 0.5f, 1.0f, true);
    MeshData m;
    revolve(m, profile, segments);
    return m;
}

// The profile is a lower cap, a straight wall and an upper cap. The wall has no points of its own:
// it is the band between the rows at y = -0.5 and y = 0.5. Texture v gives each cap a quarter and
// the wall the middle half.
MeshData makeCapsule(int segments, int ringsPerCap) {
    segments = std::max(segments, 3);
    ringsPerCap = std::max(ringsPerCap, 1);
    std::vector<ProfilePoint> profile;
    for (int i = ringsPerCap; i >= 1; --i) {
        float t = static_cast<float>(i) / static_cast<float>(ringsPerCap);
        float a = t * 0.5f * kPi;
        profile.push_back({0.5f * std::cos(a), -0.5f - 0.5f * std::sin(a), std::cos(a),
                           -std::sin(a), 0.25f - 0.25f * t});
    }
    profile.push_back({0.5f, -0.5f, 1, 0, 0.25f});
    hemisphereProfile(profile, 0.5f, 1.0f, ringsPerCap, 0.75f, 1.0f, true);
    MeshData m;
    revolve(m, profile, segments);
    return m;
}

MeshData makeCylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    // The wall's normals are purely radial and the discs bring their own vertices, which keeps the
    // rims sharp.
    revolve(m, {{0.5f, -1.0f, 1, 0, 0}, {0.5f, 1.0f, 1, 0, 1}}, segments);
    disc(m, 1.0f, 0.5f, 1.0f, segments);
    disc(m, -1.0f, 0.5f, -1.0f, segments);
    return m;
}

MeshData makeCone(int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    // Side slope: height 1 over radius 0.5, so the normal leans (1, 0.5) in the profile.
    const float nr = 1.0f, ny = 0.5f;
    std::vector<ProfilePoint> side{{0.5f, -0.5f, nr, ny, 0}, {0.0f, 0.5f, nr, ny, 1}};
    if (segments <= 8) {
        // Few sides: give each face its own normal so a pyramid reads as flat planes.
        for (int s = 0; s < segments; ++s) {
            float a0 = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
            float a1 = static_cast<float>(s + 1) / static_cast<float>(segments) * 2.0f * kPi;
            Vec3 p0{0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)};
            Vec3 p1{0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)};
            Vec3 apex{0, 0.5f, 0};
            // This cross product may point inward; the test against the side's midpoint turns it
            // away from the axis. For 4 segments the first side gives (-2/3, -1/3, -2/3), which is
            // flipped.
            Vec3 n = cross(p1 - p0, apex - p0).normalized();
            Vec3 mid = (p0 + p1) * 0.5f;
            if (dot(n, Vec3{mid.x, 0, mid.z}) < 0) n = -n;
            auto i0 = addVertex(m, p0, n, {0, 0});
            auto i1 = addVertex(m, p1, n, {1, 0});
            auto i2 = addVertex(m, apex, n, {0.5f, 1});
            addTriangle(m, i0, i1, i2);
        }
    } else {
        // The top row has radius 0, so one triangle of each quad collapses and is dropped.
        revolve(m, side, segments);
    }
    disc(m, -0.5f, 0.5f, -1.0f, segments);
    return m;
}

MeshData makePlane() {
    MeshData m;
    Vec3 n{0, 1, 0};
    auto a = addVertex(m, {-0.5f, 0, -0.5f}, n, {0, 0});
    auto b = addVertex(m, {0.5f, 0, -0.5f}, n, {1, 0});
    auto c = addVertex(m, {0.5f, 0, 0.5f}, n, {1, 1});
    auto d = addVertex(m, {-0.5f, 0, 0.5f}, n, {0, 1});
    // In this order the corners face down, so both triangles get swapped to match the upward
    // normal.
    addQuad(m, a, b, c, d);
    return m;
}

MeshData makeBuiltin(BuiltinMesh which) {
    switch (which) {
        case BuiltinMesh::Box: return makeBox();
        case BuiltinMesh::Sphere: return makeSphere();
        case BuiltinMesh::Capsule: return makeCapsule();
        case BuiltinMesh::Cylinder: return makeCylinder();
        case BuiltinMesh::Cone: return makeCone();
        case BuiltinMesh::Plane: return makePlane();
    }
    // Reached only for a value outside the enumerators, which yields an empty mesh.
    return {};
}

} // namespace vorgo
