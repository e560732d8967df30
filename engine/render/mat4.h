// 4x4 matrices for drawing. Column-major like GL expects (m[column * 4 + row]).
// World and view space are left-handed (+x right, +y up, +z forward); perspective()
// maps that view space straight to GL clip space, so nothing gets mirrored.
#pragma once

#include "engine/core/math.h"

namespace vorgo {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 operator*(Vec3 v) const;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;      // w = 1, no divide
    Vec3 transformDirection(Vec3 d) const;  // w = 0
    Vec3 translation() const { return {m[12], m[13], m[14]}; }

    static Mat4 identity() { return {}; }
    static Mat4 translate(Vec3 t);
    static Mat4 rotate(const Quat& q);
    static Mat4 scale(Vec3 s);
    // Translation * rotation * scale: the pose of an object with local scale.
    static Mat4 trs(Vec3 position, const Quat& rotation, Vec3 scale = Vec3::one());
    // World to view for a camera at `position` turned by `rotation` (looking along its +z).
    static Mat4 view(Vec3 position, const Quat& rotation);
    // Left-handed view space to GL clip space; fovY in degrees; depth -1 at near, +1 at far.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
};

// Inverse transpose of the upper 3x3, for normals under non-uniform scale.
Mat3 normalMatrix(const Mat4& model);

} // namespace vorgo
