/*
 * Builds, takes apart and blends rotations held as quaternions. The Euler conversions share one
 * order of heading, pitch and roll, so a change to one must be matched in the other. Blending and
 * limited turns rest on the dot product of two quaternions, where q and -q mean the same rotation.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vorgo {

Quat Quat::euler(Vec3 d) {
    // A turn of exactly +0 about a unit axis is the identity, to the bit (sin 0 = +0,
    // cos 0 = 1): most Euler angles have a zero or two, and each saves a sine and a cosine.
    auto none = [](float degrees) { return std::bit_cast<uint32_t>(degrees) == 0; };
    Quat qx = none(d.x) ? Quat{} : angleAxis(d.x, Vec3::right());
    Quat qy = none(d.y) ? Quat{} : angleAxis(d.y, Vec3::up());
    Quat qz = none(d.z) ? Quat{} : angleAxis(d.z, Vec3::forward());
    return qy * qx * qz;
}

Vec3 Quat::eulerAngles() const {
    // Rotation matrix entries of q = Ry * Rx * Rz.
    Quat q = normalized();
    float m12 = 2 * (q.y * q.z - q.w * q.x); // row 1, column 2
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // The limit is met at about 89.74 degrees of pitch; closer to vertical, both arguments of each
    // atan2 nearly vanish and the angles become noise.
    if (std::fabs(sx) < 0.99999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: fold the roll into the heading.
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return {};
    Vec3 r = cross(up, f);
    // With `up` along the view direction the cross product vanishes, so world forward stands in
    // for it, or the right axis if that is parallel too.
    if (r.lengthSquared() < 1e-12f) r = cross(Vec3::forward(), f).lengthSquared() > 1e-12f ? cross(Vec3::forward(), f) : Vec3::right();
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // The branches pick a large component to solve for first, which keeps the divisor s away from
    // zero. For the identity the trace is 3, s is 4 and w is 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat b = bIn;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating one side keeps the rotation but takes the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) is close to zero, so a normalized linear blend replaces
    // the division.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    // Also avoids dividing by a zero angle. For 90 degrees apart and a limit of 30, slerp gets t =
    // 1/3.
    if (angle < 1e-4f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace vorgo
