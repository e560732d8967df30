/*
 * Builds and applies the transforms that take a model through world and view space to clip space.
 * Vectors are columns on the right of a matrix, so in a product the right factor acts first. The
 * builders start from the identity and overwrite only the elements they need.
 */
#include "engine/render/mat4.h"

#include <cmath>

namespace vorgo {

Vec3 Mat3::operator*(Vec3 v) const {
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

// Column c of the result is this matrix applied to column c of `o`.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
    Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::translate(Vec3 t) {
    Mat4 r;
    // The last column is multiplied by w, so it moves points (w = 1) and leaves directions (w = 0)
    // alone.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotate(const Quat& qIn) {
    // The formula below yields a pure rotation only for a unit quaternion. A quarter turn about y
    // has wy = yy = 0.5, which sends +z to +x.
    Quat q = qIn.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::trs(Vec3 position, const Quat& rotation, Vec3 s) {
    Mat4 r = rotate(rotation);
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts along
    // the object's own axes before rotation. Scaling rows would stretch the rotated result
    // instead.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Mat4 Mat4::view(Vec3 position, const Quat& rotation) {
    // Inverse of a rigid pose: transposed rotation, then the rotated negative position.
    Mat4 rot = rotate(rotation);
    Mat4 r;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) r.at(row, c) = rot.at(c, row);
    // Uses the transposed rotation just filled in, so it must follow the loop. An unrotated camera
    // at z = -5 gets t.z = 5, which puts the world origin 5 units ahead.
    Vec3 t = r.transformDirection(-position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// `aspect` must not be 0 and `n` must differ from `f`. With n = 1 and f = 3 the depth row is 2z -
// 3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;  // clip w = view z: the camera looks along +z
    r.at(3, 3) = 0.0f;
    return r;
}

Mat3 normalMatrix(const Mat4& a) {
    // Inverse transpose of the upper 3x3 = cofactor matrix / determinant.
    float m00 = a.at(0, 0), m01 = a.at(0, 1), m02 = a.at(0, 2);
    float m10 = a.at(1, 0), m11 = a.at(1, 1), m12 = a.at(1, 2);
    float m20 = a.at(2, 0), m21 = a.at(2, 1), m22 = a.at(2, 2);
    // The alternating cofactor signs are already folded into the order of the subtractions.
    float c00 = m11 * m22 - m12 * m21, c01 = m12 * m20 - m10 * m22, c02 = m10 * m21 - m11 * m20;
    float c10 = m02 * m21 - m01 * m22, c11 = m00 * m22 - m02 * m20, c12 = m01 * m20 - m00 * m21;
    float c20 = m01 * m12 - m02 * m11, c21 = m02 * m10 - m00 * m12, c22 = m00 * m11 - m01 * m10;
    float det = m00 * c00 + m01 * c01 + m02 * c02;
    // A matrix that flattens space has no inverse; the result is then all zeros instead of
    // infinities. For scale (2, 1, 1) the determinant is 2 and the x factor becomes 1 / 2.
    float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    Mat3 r;
    // Column-major: element (row, col) at m[col * 3 + row]; (inverse)^T(row, col) = cof(row, col)/det.
    r.m[0] = c00 * inv; r.m[3] = c01 * inv; r.m[6] = c02 * inv;
    r.m[1] = c10 * inv; r.m[4] = c11 * inv; r.m[7] = c12 * inv;
    r.m[2] = c20 * inv; r.m[5] = c21 * inv; r.m[8] = c22 * inv;
    return r;
}

} // namespace vorgo
