#include "apps/desktop/shapes/FillRegions.h"

#include "apps/desktop/shapes/ConvexClip.h"

#include <algorithm>
#include <cmath>

namespace desktop::shapes {

using engine::Vector2;

std::vector<Polygon> wedges(Vector2 pivot, float a0, float sweep) {
    std::vector<Polygon> out;
    if (std::fabs(sweep) < 1e-5f) return out;
    // At most 45 degrees each, so that a triangle 3 units long covers the wedge inside the square.
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 4))));
    for (int i = 0; i < n; ++i) {
        float s0 = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
        float s1 = a0 + sweep * static_cast<float>(i + 1) / static_cast<float>(n);
        out.push_back({pivot, pivot + unitAt(s0) * 3.0f, pivot + unitAt(s1) * 3.0f});
    }
    return out;
}

std::optional<std::vector<Polygon>> fillRegions(engine::Image::FillMethod method, int origin, bool clockwise,
                                                float f) {
    using Method = engine::Image::FillMethod;
    std::vector<Polygon> out;
    if (f <= 0) return out;
    if (f >= 1) return std::nullopt;
    auto box = [](float u0, float v0, float u1, float v1) {
        return Polygon{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    };
    const float cw = clockwise ? -1.0f : 1.0f; // the unit square has v up: clockwise is negative
    switch (method) {
    case Method::Horizontal:
        out.push_back(origin == 1 ? box(1 - f, 0, 1, 1) : box(0, 0, f, 1));
        break;
    case Method::Vertical:
        out.push_back(origin == 1 ? box(0, 1 - f, 1, 1) : box(0, 0, 1, f));
        break;
    case Method::Radial360: {
        // Origins: bottom, right, top, left.
        static constexpr float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
        out = wedges({0.5f, 0.5f}, starts[std::clamp(origin, 0, 3)], cw * 2 * kPi * f);
        break;
    }
    case Method::Radial180: {
        // Pivot on the middle of an edge (bottom, left, top, right); the sweep starts along the edge.
        static constexpr Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float inward[4] = {kPi / 2, 0, -kPi / 2, kPi};
        int o = std::clamp(origin, 0, 3);
        out = wedges(pivots[o], inward[o] - cw * kPi / 2, cw * kPi * f);
        break;
    }
    case Method::Radial90: {
        // Pivot on a corner (bottom-left, top-left, top-right, bottom-right).
        static constexpr Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float inward[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
        int o = std::clamp(origin, 0, 3);
        out = wedges(pivots[o], inward[o] - cw * kPi / 4, cw * kPi / 2 * f);
        break;
    }
    }
    for (auto& w : out)
        w = clipConvex(w, box(0, 0, 1, 1));
    std::erase_if(out, [](const Polygon& p) { return p.empty(); });
    return out;
}

} // namespace desktop::shapes
