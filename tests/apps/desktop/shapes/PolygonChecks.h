#pragma once
// Checks on polygons shared by the shape tests.
#include "apps/desktop/shapes/Polygon.h"

#include <cmath>

namespace shapetest {

using desktop::shapes::Polygon;
using engine::Vector2;

[[nodiscard]] inline float area(const Polygon& p) {
    return std::fabs(desktop::shapes::signedArea(p));
}

/// Every turn goes the same way (collinear corners allowed).
[[nodiscard]] inline bool isConvex(const Polygon& p) {
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        float t = desktop::shapes::cross(b - a, c - b);
        if (std::fabs(t) < 1e-6f) continue;
        int s = t > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

/// Inside or on the boundary of convex `p` (either winding), within `tol`.
[[nodiscard]] inline bool contains(const Polygon& p, Vector2 q, float tol = 1e-4f) {
    const float orient = desktop::shapes::signedArea(p) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()];
        Vector2 e = b - a;
        if (orient * desktop::shapes::cross(e, q - a) < -tol * e.length()) return false;
    }
    return !p.empty();
}

[[nodiscard]] inline Polygon box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

[[nodiscard]] inline Polygon reversed(Polygon p) {
    return {p.rbegin(), p.rend()};
}

} // namespace shapetest
