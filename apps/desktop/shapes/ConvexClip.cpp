/*
 * Cuts the subject by one clip edge after another, each pass feeding its surviving corners to the
 * next, until the edges run out or nothing is left.
 */
#include "apps/desktop/shapes/ConvexClip.h"

namespace desktop::shapes {

using engine::Vector2;

Polygon clipConvex(const Polygon& subject, const Polygon& clip) {
    Polygon out = subject;
    // The clip's winding decides which side of each edge is inside.
    const float orient = signedArea(clip) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        Vector2 a = clip[i], b = clip[(i + 1) % clip.size()];
        // The small tolerance counts corners lying on the edge as inside despite rounding.
        auto inside = [&](Vector2 p) { return orient * cross(b - a, p - a) >= -1e-6f; };
        Polygon in = std::move(out);
        out.clear();
        for (std::size_t k = 0; k < in.size(); ++k) {
            Vector2 p = in[k], q = in[(k + 1) % in.size()];
            bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) {
                float dp = cross(b - a, p - a), dq = cross(b - a, q - a);
                // Share of the way from p to q where the edge is crossed: distances of 1 and -3
                // give 0.25.
                float t = dp / (dp - dq);
                out.push_back(p + (q - p) * t);
            }
        }
    }
    return out.size() >= 3 ? out : Polygon{};
}

} // namespace desktop::shapes
