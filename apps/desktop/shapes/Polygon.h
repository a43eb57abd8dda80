#pragma once
#include "engine/math/Vector2.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace desktop::shapes {

/// A polygon as its corners in order, either winding; shapes that the painter fills are convex.
using Polygon = std::vector<engine::Vector2>;

inline constexpr float kPi = std::numbers::pi_v<float>;

/// z of the 3D cross product: positive when b lies counter-clockwise of a.
[[nodiscard]] inline float cross(engine::Vector2 a, engine::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Positive for counter-clockwise corners (y up), negative for clockwise ones.
[[nodiscard]] inline float signedArea(const Polygon& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

/// The unit vector at angle `a` (radians, counter-clockwise from +x).
[[nodiscard]] inline engine::Vector2 unitAt(float a) {
    return {std::cos(a), std::sin(a)};
}

} // namespace desktop::shapes
