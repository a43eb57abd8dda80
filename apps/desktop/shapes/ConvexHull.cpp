/*
 * Sorts the points by x, then y, and builds the hull as a lower and an upper chain in one array; a
 * separate helper widens finished polygons.
 */
#include "apps/desktop/shapes/ConvexHull.h"

#include <algorithm>

namespace desktop::shapes {

using engine::Vector2;

Polygon convexHull(Polygon pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return {};
    Polygon h(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Popping on zero as well as on right turns removes collinear and duplicate points.
        while (k >= 2 && cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    h.resize(k - 1);
    return h.size() >= 3 ? h : Polygon{};
}

void growOutwards(Polygon& convex, float by) {
    if (convex.empty()) return;
    Vector2 centre{};
    for (auto& p : convex)
        centre += p;
    centre = centre / static_cast<float>(convex.size());
    for (auto& p : convex)
        p += (p - centre).normalized() * by;
}

} // namespace desktop::shapes
