/*
 * Turns looks into painter calls in pixels. drawShape maps unit-square pieces through a quad and
 * hands unclipped balls to drawBallFace, which draws from a centre, a radius and the ball's axes;
 * fillHull fills the convex outline of loose points. Fill colours are the look's colour times the
 * caller's tint.
 */
#include "apps/desktop/LookPainter.h"

#include "apps/desktop/Painter.h"
#include "apps/desktop/shapes/ConvexClip.h"
#include "apps/desktop/shapes/ConvexHull.h"
#include "apps/desktop/shapes/LookTessellator.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using shapes::Polygon;

LookPainter::LookPainter(Painter& painter) : painter_(painter) {}

// A null fill draws the whole shape; otherwise only the parts inside the given regions appear, so
// an empty list draws nothing.
void LookPainter::drawShape(const Look& look, Color tintColor, const Quad& q,
                            const std::vector<Polygon>* fill) {
    if (look.shape == Look::Shape::None) return;
    const Color col = tint(look.color, tintColor);
    if (col.a <= 0) return;
    // Unit square (u right, v up) to pixels through the quad's corners.
    const Vector2 o = q[0], du = q[3] - q[0], dv = q[1] - q[0];
    // q[0] is the origin, q[3] the right end and q[1] the upper end; q[2] is not read, so the quad
    // is taken as a parallelogram. With q[0] (10, 50), q[3] (110, 50) and q[1] (10, 10), the point
    // (0.5, 0.5) lands on (60, 30).
    auto map = [&](Vector2 p) { return o + du * p.x + dv * p.y; };
    const float lenU = du.length(), lenV = dv.length();
    if (lenU < 0.5f || lenV < 0.5f) return;
    const int n = Painter::segmentsFor(0.5f * std::max(lenU, lenV));
    if (look.shape == Look::Shape::Ball && !fill) {
        // Unclipped: the same face as a ball on the table (soft edges).
        drawBallFace(look, tintColor, map({0.5f, 0.5f}), 0.5f * std::min(lenU, lenV), {0, 1, 0}, {1, 0, 0});
        return;
    }
    const std::vector<shapes::Piece> pieces = shapes::tessellate(look, lenU, lenV, n);
    auto inkColour = [&](shapes::Ink ink) {
        switch (ink) {
        // White parts ignore the tint's hue but take the combined alpha, so they fade together
        // with the body.
        case shapes::Ink::White:
            return Color{1, 1, 1, col.a};
        case shapes::Ink::Shadow:
            return tint(look.outline, tintColor);
        case shapes::Ink::Body:
            break;
        }
        return col;
    };
    Polygon px;
    auto paint = [&](const Polygon& poly, Color colour) {
        px.clear();
        for (auto& p : poly)
            px.push_back(map(p));
        painter_.convex(px, colour);
    };
    for (const shapes::Piece& piece : pieces) {
        if (piece.polygon.empty()) continue;
        if (!fill) {
            paint(piece.polygon, inkColour(piece.ink));
            continue;
        }
        // Clipping happens in unit coordinates, before mapping, so regions must be convex and
        // given in the unit square. Overlapping regions would blend a translucent colour twice.
        for (const Polygon& region : *fill) {
            Polygon clipped = shapes::clipConvex(piece.polygon, region);
            if (!clipped.empty()) paint(clipped, inkColour(piece.ink));
        }
    }
    // Rim and words are not cut to the regions, so a clipped draw leaves them out.
    if (fill) return;
    if (shapes::hasRim(look) && !pieces.empty()) {
        px.clear();
        for (auto& p : pieces.front().polygon)
            px.push_back(map(p));
        // Repeating the first point closes the line.
        px.push_back(px.front());
        painter_.polyline(px, 1.5f, look.outline, look.outline);
    }
    if (!look.text.empty()) {
        // Centred across the middle, shrunk to fit the width.
        float pxSize = 0.42f * lenV;
        Vector2 size = painter_.measureText(look.text, pxSize);
        // On a quad 100 pixels wide the limit is 88: words measuring 110 at size 20 shrink by 0.8
        // to size 16, then are measured again for centring.
        if (size.x > 0.88f * lenU && size.x > 0) {
            pxSize *= 0.88f * lenU / size.x;
            size = painter_.measureText(look.text, pxSize);
        }
        if (pxSize >= 2 && size.x > 0)
            painter_.text(look.text, map({0.5f, 0.5f}) - size * 0.5f, pxSize,
                          tint(look.labelColor, {1, 1, 1, col.a}));
    }
}

void LookPainter::drawBallFace(const Look& look, Color tintColor, Vector2 c, float r, Vector3 up,
                               Vector3 right) {
    const Color base = tint(look.color, tintColor);
    if (look.shape != Look::Shape::Ball) {
        painter_.disc(c, r, base);
        return;
    }
    const Color white = tint(Color::white(), Color{1, 1, 1, base.a});
    painter_.disc(c, r, look.stripe ? white : base);
    if (look.stripe) {
        // The band turns with the ball, so rolling shows.
        float theta = std::atan2(-right.z, right.x);
        // With the right axis almost along y, its x and z parts are too small to give a steady
        // angle.
        if (std::fabs(right.x) + std::fabs(right.z) < 1e-3f) theta = 0;
        const int n = std::max(4, Painter::segmentsFor(r) / 6);
        painter_.convexSoft(shapes::stripeBand(c, r, theta, n), base);
    }
    // The spot vanishes once the pole nears the ball's edge or turns to the far side.
    if (!look.number.empty() && up.y > 0.15f) {
        // The number spot sits on the ball's pole and slides off as the ball turns.
        Vector2 spot = c + Vector2{up.x, -up.z} * (r * 0.55f);
        // The spot shrinks as it tilts away: for a radius of 20 it is 8.4 pixels when up.y is 1
        // and about 6.5 when up.y is 0.5.
        float sr = r * 0.42f * (0.55f + 0.45f * up.y);
        painter_.disc(spot, sr, white);
        const float px = sr * 1.35f;
        Vector2 size = painter_.measureText(look.number, px);
        if (size.x > 0) painter_.text(look.number, spot - size * 0.5f, px, look.labelColor);
    }
}

void LookPainter::fillHull(Polygon pts, const Look& look, Color tintColor) {
    if (look.shape == Look::Shape::None) return;
    Polygon h = shapes::convexHull(std::move(pts));
    if (h.empty()) return;
    // Half a pixel outwards: neighbouring boxes (the bed's pieces) would otherwise show hairline seams.
    shapes::growOutwards(h, 0.5f);
    // The tint affects the fill only; the rim below keeps the look's own outline colour.
    painter_.convex(h, tint(look.color, tintColor));
    if (look.outline.a > 0) {
        h.push_back(h.front());
        painter_.polyline(h, 1.5f, look.outline, look.outline);
    }
}

} // namespace desktop
