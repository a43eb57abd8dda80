/*
 * A two-component float vector with arithmetic, length and dot product, passed by value. Equality
 * goes through distance() with a tolerance, so it is not transitive and does not suit keys for
 * hashing or ordering.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] Vector2 normalized() const {
        float l = length();
        // A length of 1e-5 or less gives the zero vector, so a caller cannot count on length 1.
        return l > 1e-5f ? Vector2{x / l, y / l} : Vector2{};
    }
    [[nodiscard]] static float distance(Vector2 a, Vector2 b) { return (a - b).length(); }
    [[nodiscard]] static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Equal when closer than 1e-5, as the game compares positions.
    bool operator==(Vector2 o) const { return distance(*this, o) < 1e-5f; }
};

// Lets the factor stand on the left; the member operator does the work.
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace engine
