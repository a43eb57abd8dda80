/*
 * Turns a look into convex pieces inside a unit square with v up, each tagged with the ink that
 * colours it. `tessellate` picks the builder for the look's shape, and the pieces come back in
 * painting order, later ones over earlier ones. `hasRim` and `stripeBand` stand apart from that
 * path: one tells whether a look gets a rim, the other builds a ball's stripe around a given
 * centre. Nothing is drawn here.
 */
#include "apps/desktop/shapes/LookTessellator.h"

#include "apps/desktop/shapes/ConvexClip.h"

#include <algorithm>
#include <cmath>

namespace desktop::shapes {

using engine::Vector2;

Polygon unitSquare() {
    return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

// `corner` is a fraction of the shorter side, converted separately for u and v so that the corners
// come out round once the square is stretched. A corner of 0.25 on 200 by 100 is a radius of 25,
// thus 0.125 in u and 0.25 in v. Above 0.5 the corner centres would pass each other.
Polygon roundRect(float corner, float lenU, float lenV) {
    const float side = std::min(lenU, lenV);
    const float ru = corner * side / lenU, rv = corner * side / lenV;
    Polygon p;
    const Vector2 centres[4] = {{1 - ru, rv}, {1 - ru, 1 - rv}, {ru, 1 - rv}, {ru, rv}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 4; ++i) {
            // Each corner covers a quarter turn in five points, starting downwards at the bottom
            // right and going counter-clockwise, which gives 20 points in all.
            float a = -kPi / 2 + kPi / 2 * static_cast<float>(k) + kPi / 2 * static_cast<float>(i) / 4;
            p.push_back(centres[k] + Vector2{std::cos(a) * ru, std::sin(a) * rv});
        }
    return p;
}

Polygon ellipse(Vector2 c, float rx, float ry, int n) {
    Polygon p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        p[static_cast<std::size_t>(i)] = {c.x + std::cos(a) * rx, c.y + std::sin(a) * ry};
    }
    return p;
}

std::vector<Polygon> ring(float thickness, int n) {
    std::vector<Polygon> out;
    // Thickness is a share of the radius: 0.2 puts the inner edge at 0.4 and the outer at 0.5. The
    // clamp keeps the ring from vanishing at 0 and from turning inside out above 1.
    const float inner = 0.5f * (1 - std::clamp(thickness, 0.01f, 1.0f));
    // A ring is not convex, so it is returned as `n` four-cornered segments that share their end
    // edges.
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        Vector2 c{0.5f, 0.5f};
        out.push_back(
            {c + unitAt(a0) * inner, c + unitAt(a0) * 0.5f, c + unitAt(a1) * 0.5f, c + unitAt(a1) * inner});
    }
    return out;
}

std::vector<Piece> flatBall(bool stripe, int n) {
    std::vector<Piece> out;
    out.push_back({ellipse({0.5f, 0.5f}, 0.5f, 0.5f, n), stripe ? Ink::White : Ink::Body});
    // A striped ball is a white disc with a body-coloured band over it. The band is cut from the
    // same disc so that its ends follow the edge; from 0.225 to 0.775 it takes up 0.55 of the
    // height, as in `stripeBand`.
    if (stripe)
        out.push_back({clipConvex(ellipse({0.5f, 0.5f}, 0.5f, 0.5f, n),
                                  {{0, 0.225f}, {1, 0.225f}, {1, 0.775f}, {0, 0.775f}}),
                       Ink::Body});
    return out;
}

std::vector<Piece> hand(bool shadow, int n) {
    // Index finger up, three folded fingers, the thumb out to the left.
    std::vector<Polygon> parts{
        ellipse({0.46f, 0.86f}, 0.085f, 0.085f, n),
        {{0.375f, 0.45f}, {0.545f, 0.45f}, {0.545f, 0.86f}, {0.375f, 0.86f}},
        {{0.34f, 0.06f}, {0.74f, 0.06f}, {0.81f, 0.2f}, {0.83f, 0.5f}, {0.3f, 0.52f}, {0.27f, 0.2f}},
        ellipse({0.6f, 0.5f}, 0.07f, 0.07f, n),
        ellipse({0.7f, 0.48f}, 0.065f, 0.065f, n),
        ellipse({0.78f, 0.44f}, 0.06f, 0.06f, n),
        {{0.31f, 0.28f}, {0.33f, 0.47f}, {0.19f, 0.63f}, {0.11f, 0.57f}},
    };
    std::vector<Piece> out;
    // The shadow, down and right of every part, keeps the hand readable on any cloth.
    if (shadow)
        for (const Polygon& p : parts) {
            Polygon s;
            for (Vector2 v : p)
                s.push_back(v + Vector2{0.035f, -0.035f});
            out.push_back({std::move(s), Ink::Shadow});
        }
    // The parts go in after all the shadows, so no shadow falls on a neighbouring finger. They are
    // moved out only now because the shadows were made from them.
    for (Polygon& p : parts)
        out.push_back({std::move(p), Ink::Body});
    return out;
}

std::vector<Piece> tessellate(const Look& look, float lenU, float lenV, int n) {
    using Shape = Look::Shape;
    std::vector<Piece> out;
    switch (look.shape) {
    case Shape::Rect:
        out.push_back({unitSquare(), Ink::Body});
        break;
    case Shape::RoundRect:
        out.push_back({roundRect(look.corner, lenU, lenV), Ink::Body});
        break;
    case Shape::Circle:
    case Shape::Hole:
        out.push_back({ellipse({0.5f, 0.5f}, 0.5f, 0.5f, n), Ink::Body});
        break;
    case Shape::Ring:
    case Shape::Outline:
        for (Polygon& p : ring(look.thickness, n))
            out.push_back({std::move(p), Ink::Body});
        break;
    case Shape::Ball:
        out = flatBall(look.stripe, n);
        break;
    case Shape::Hand:
        // For a hand the outline's alpha switches the shadow on, which is why `hasRim` leaves this
        // shape out.
        out = hand(look.outline.a > 0, n);
        break;
    case Shape::None:
        break;
    }
    return out;
}

bool hasRim(const Look& look) {
    return look.outline.a > 0 && look.shape != Look::Shape::Ring && look.shape != Look::Shape::Hand &&
           look.shape != Look::Shape::None;
}

Polygon stripeBand(Vector2 c, float r, float theta, int n) {
    // Half the band's height is 0.55 r: the arcs span asin(0.55) either side of the middle.
    const float a = std::asin(0.55f);
    // Two arcs on opposite sides of the circle, about 33 degrees either way of `theta` and of its
    // opposite, form one convex polygon; the straight edges between them are the band's long
    // sides. It has 2(n + 1) points, and `n` must be at least 1 because it divides.
    Polygon band;
    for (int side = 0; side < 2; ++side) {
        float mid = side == 0 ? 0.0f : kPi;
        for (int i = 0; i <= n; ++i) {
            float t = mid - a + 2 * a * static_cast<float>(i) / static_cast<float>(n);
            band.push_back(c + unitAt(t + theta) * r);
        }
    }
    return band;
}

} // namespace desktop::shapes
