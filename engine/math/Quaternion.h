#pragma once
#include "engine/math/Vector3.h"

namespace engine {

/// Rotation. Euler angles are in degrees and apply z first, then x, then y (R = Ry * Rx * Rz),
/// the same on every client and in stored data; read back in [0, 360).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    [[nodiscard]] static Quaternion euler(float xDeg, float yDeg, float zDeg);
    [[nodiscard]] static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    [[nodiscard]] static Quaternion angleAxis(float deg, Vector3 axis);
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    [[nodiscard]] static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// Shortest rotation taking direction `from` to direction `to`.
    [[nodiscard]] static Quaternion fromToRotation(Vector3 from, Vector3 to);
    [[nodiscard]] static float angle(const Quaternion& a, const Quaternion& b);
    [[nodiscard]] static float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    [[nodiscard]] Vector3 eulerAngles() const;
    [[nodiscard]] Quaternion normalized() const;
    [[nodiscard]] Quaternion inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] Vector3 rotate(Vector3 v) const;
    [[nodiscard]] Vector3 forward() const { return rotate(Vector3::forward()); }
    [[nodiscard]] Vector3 up() const { return rotate(Vector3::up()); }
    [[nodiscard]] Vector3 right() const { return rotate(Vector3::right()); }
    [[nodiscard]] bool isFinite() const;

    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const { return rotate(v); }
    /// Same rotation (q and -q are equal), within float noise.
    bool operator==(const Quaternion& o) const { return std::fabs(dot(*this, o)) > 1.0f - 1e-6f; }
};

} // namespace engine
