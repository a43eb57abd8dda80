/*
 * A three-component float vector with the geometric helpers that rotations and physics build on.
 * Lengths are compared with small thresholds before a division, so near-zero vectors give zero or
 * a plain fallback instead of NaN. operator/ has no such check and leaves a zero divisor to its
 * caller. Equality is a distance test, so two vectors that compare equal can still differ in their
 * bits.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

/// World vectors: y up, the table bed in x-z, forward is +z.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    [[nodiscard]] float sqrLength() const { return x * x + y * y + z * z; }
    [[nodiscard]] float length() const { return std::sqrt(sqrLength()); }
    /// Unit vector; a vector shorter than 1e-5 normalises to zero.
    [[nodiscard]] Vector3 normalized() const {
        float l = length();
        return l > 1e-5f ? *this / l : zero();
    }
    [[nodiscard]] bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    [[nodiscard]] static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: up x forward is right, and forward x up is left.
    [[nodiscard]] static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
    [[nodiscard]] static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    [[nodiscard]] static Vector3 lerp(Vector3 a, Vector3 b, float t) {
        // t outside 0 to 1 is pulled to the nearer end, so t = 1.5 gives b.
        t = mathf::clamp01(t);
        return a + (b - a) * t;
    }
    /// Angle between two vectors in degrees, 0 to 180; 0 when either is zero.
    [[nodiscard]] static float angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrLength() * b.sqrLength());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN;
        // the clamp prevents that.
        return std::acos(std::clamp(dot(a, b) / d, -1.0f, 1.0f)) * mathf::kRad2Deg;
    }
    /// Mirror of `d` about the plane with normal `n` (unit).
    [[nodiscard]] static Vector3 reflect(Vector3 d, Vector3 n) { return d - n * (2.0f * dot(d, n)); }
    /// Steps towards `target` by at most `maxStep`, never overshooting.
    [[nodiscard]] static Vector3 moveTowards(Vector3 current, Vector3 target, float maxStep) {
        Vector3 d = target - current;
        float l = d.length();
        // Returning `target` itself makes the arrival exact, with no rounding left over. The test
        // for l == 0 matters when maxStep is negative, as the division below would then be 0 / 0.
        // With a distance of 10 and a step of 3 the result lies 3 along the way.
        if (l <= maxStep || l == 0.0f) return target;
        return current + d / l * maxStep;
    }
    [[nodiscard]] static Vector3 project(Vector3 v, Vector3 onNormal) {
        float s = onNormal.sqrLength();
        // Dividing by the squared length lets onNormal have a length other than 1: (3, 4, 0) on
        // (2, 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
        return s < 1e-15f ? zero() : onNormal * (dot(v, onNormal) / s);
    }
    [[nodiscard]] static Vector3 clampMagnitude(Vector3 v, float maxLength) {
        float l = v.length();
        // (3, 4, 0) with a limit of 1 has l = 5 and is scaled by 0.2; a shorter vector comes back
        // unchanged.
        return l > maxLength && l > 0 ? v * (maxLength / l) : v;
    }

    /// Equal when closer than 1e-5, as the game compares positions.
    bool operator==(Vector3 o) const { return (*this - o).sqrLength() < 1e-10f; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace engine
