#include "engine/nav/nav_geometry.h"

namespace vorgo {

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    auto base = std::uint32_t(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    bool flip = frontFace == FrontFace::CounterClockwise;
    indices.push_back(base);
    indices.push_back(flip ? base + 2 : base + 1);
    indices.push_back(flip ? base + 1 : base + 2);
}

void NavGeometry::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void NavGeometry::addFloor(float minX, float minZ, float maxX, float maxZ, float y) {
    // Seen from above (+z up the page, +x right) this runs clockwise.
    addQuad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ});
}

void NavGeometry::addBox(Vec3 center, Vec3 h, const Quat& rotation) {
    auto at = [&](float sx, float sy, float sz) {
        return center + rotation * Vec3{sx * h.x, sy * h.y, sz * h.z};
    };
    // Each face: outward normal n and two tangents u, v with cross(u, v) = n;
    // corners -u-v, -u+v, +u+v, +u-v then run clockwise seen from outside.
    struct Face { Vec3 n, u, v; };
    const Face faces[] = {
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        auto corner = [&](float su, float sv) {
            Vec3 p = f.n + f.u * su + f.v * sv;
            return at(p.x, p.y, p.z);
        };
        // cross(v1 - v0, v2 - v0) along +n means clockwise in our convention.
        addQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
}

void NavGeometry::append(const NavGeometry& other) {
    auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    bool flip = other.frontFace != frontFace;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[flip ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[flip ? i + 1 : i + 2]);
    }
}

}  // namespace vorgo
