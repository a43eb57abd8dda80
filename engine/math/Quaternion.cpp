/*
 * Converts between Euler angles, axis and angle, directions and unit quaternions, and applies a
 * quaternion to a vector. euler() multiplies three angleAxis() results, while lookRotation()
 * builds an orthonormal basis and hands it to fromMatrix(). Degenerate input such as a zero axis
 * or a zero forward yields identity instead of a division by zero. rotate() and eulerAngles() use
 * the components as they stand, so they need a unit quaternion.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = angleAxis(xDeg, Vector3::right());
    Quaternion qy = angleAxis(yDeg, Vector3::up());
    Quaternion qz = angleAxis(zDeg, Vector3::forward());
    // The rightmost factor acts on a vector first, which gives the order z, x, y; eulerAngles()
    // relies on this same order.
    return (qy * qx * qz).normalized();
}

Quaternion Quaternion::angleAxis(float deg, Vector3 axis) {
    Vector3 a = axis.normalized();
    if (a.sqrLength() == 0.0f) return identity();
    // A quaternion holds half the angle: 90 degrees about up gives h = 45 degrees and (0, 0.707,
    // 0, 0.707).
    float h = deg * mathf::kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

static Quaternion fromMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                             float m21, float m22) {
    Quaternion q;
    float trace = m00 + m11 + m22;
    // The branches pick a component that is large, since s is four times that component and is
    // divided by. A half-turn about y has the diagonal (-1, 1, -1), takes the m11 branch with s =
    // 4 and yields y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrLength() == 0.0f) return identity();
    Vector3 r = Vector3::cross(up, f).normalized();
    if (r.sqrLength() == 0.0f) {
        // Looking along `up`: take world forward (or right) as the up hint instead.
        Vector3 hint = std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::right();
        r = Vector3::cross(hint, f).normalized();
    }
    Vector3 u = Vector3::cross(f, r);
    // Columns are the rotated basis vectors r, u, f.
    return fromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::dot(a, b);
    if (d > 1.0f - 1e-7f) return identity();
    // Opposite directions have no usable cross product, so a perpendicular axis is taken from x,
    // or from y when `a` lies along x.
    if (d < -1.0f + 1e-7f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrLength() < 1e-10f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // sin and 1 + cos of an angle stand in the same ratio as sin and cos of its half, so
    // normalising gives the half-angle form.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(dot(a, b));
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * mathf::kRad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m22 = 1 - 2 * (x * x + y * y);
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis; z is set to 0 and y takes
    // the whole turn.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {mathf::wrapDegrees(ex * mathf::kRad2Deg), mathf::wrapDegrees(ey * mathf::kRad2Deg),
            mathf::wrapDegrees(ez * mathf::kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Vector3 Quaternion::rotate(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}

bool Quaternion::isFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

} // namespace engine
