// Look shapes as pieces of the unit square: what each shape is made of and how it holds its form.
#include "apps/desktop/shapes/LookTessellator.h"

#include "PolygonChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace shapetest {
namespace {

using desktop::Look;
using desktop::shapes::Ink;
namespace shapes = desktop::shapes;

// Everything but the shape stays at the defaults of Look, so a test sets only the field it is
// about. The ring's expected area and the bare hand's lack of shadows rest on those defaults.
Look lookOf(Look::Shape s) {
    Look l;
    l.shape = s;
    return l;
}

TEST(LookTessellator, EveryShapeFillsConvexPiecesInsideItsSquare) {
    Look outlined = lookOf(Look::Shape::Hand);
    outlined.outline = {0, 0, 0, 0.5f};
    Look stripe = lookOf(Look::Shape::Ball);
    stripe.stripe = true;
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        const char* what;
        Look look;
        float area; // covered, counting overlaps (the hand's parts overlap)
        float tol;
    };
    // Areas are shares of the unit square, so a full disc has radius 0.5 and area pi / 4, about
    // 0.785. The ring's hole has 0.8 of that radius, which leaves 0.785 * 0.36 = 0.283. The
    // stripe's band, 0.55 high across the disc, covers about 0.52, within the 0.06 allowed around
    // 0.5.
    const Case cases[] = {
        {"rect", lookOf(Look::Shape::Rect), 1, 1e-6f},
        {"circle", lookOf(Look::Shape::Circle), pi / 4, 0.01f},
        {"ring", lookOf(Look::Shape::Ring), pi / 4 * (1 - 0.8f * 0.8f), 0.01f},
        {"stripe ball: white disc and band", stripe, pi / 4 + 0.5f, 0.06f},
        {"hand", lookOf(Look::Shape::Hand), 0.4f, 0.15f},
        {"hand with its shadow", outlined, 0.8f, 0.3f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto pieces = shapes::tessellate(k.look, 100, 100, 48);
        ASSERT_FALSE(pieces.empty());
        float total = 0;
        for (const auto& piece : pieces) {
            EXPECT_TRUE(isConvex(piece.polygon));
            for (Vector2 p : piece.polygon)
                EXPECT_TRUE(p.x > -0.05f && p.x < 1.05f && p.y > -0.05f && p.y < 1.05f) << p.x << "," << p.y;
            // area() drops the sign, so a clockwise piece adds to the sum instead of cancelling
            // another. A missing or doubled piece shows up in the sum even when each single piece
            // passes.
            total += area(piece.polygon);
        }
        EXPECT_NEAR(total, k.area, k.tol);
    }
    EXPECT_TRUE(shapes::tessellate(lookOf(Look::Shape::None), 100, 100, 48).empty());
}

TEST(LookTessellator, PiecesTakeTheirInkInDrawingOrder) {
    Look hand = lookOf(Look::Shape::Hand);
    auto inks = [](const std::vector<shapes::Piece>& pieces) {
        std::vector<Ink> out;
        for (const auto& p : pieces)
            out.push_back(p.ink);
        return out;
    };
    const auto bare = inks(shapes::tessellate(hand, 64, 64, 32));
    EXPECT_TRUE(std::all_of(bare.begin(), bare.end(), [](Ink i) { return i == Ink::Body; }));
    hand.outline = {0, 0, 0, 1};
    const auto shadowed = inks(shapes::tessellate(hand, 64, 64, 32));
    // One shadow for each part. The check below takes the first 7 pieces as shadows, so that
    // number has to follow the hand's part count.
    ASSERT_EQ(shadowed.size(), 2 * bare.size());
    EXPECT_TRUE(std::all_of(shadowed.begin(), shadowed.begin() + 7, [](Ink i) { return i == Ink::Shadow; }))
        << "every shadow under every part";

    Look ball = lookOf(Look::Shape::Ball);
    EXPECT_EQ(inks(shapes::tessellate(ball, 64, 64, 32)), std::vector<Ink>{Ink::Body});
    ball.stripe = true;
    const auto striped = shapes::tessellate(ball, 64, 64, 32);
    EXPECT_EQ(inks(striped), (std::vector<Ink>{Ink::White, Ink::Body}));
    // The ink order above makes piece 1 the band. Its limits are 0.5 - 0.275 and 0.5 + 0.275,
    // where 0.275 is 0.55 of the ball's radius.
    for (Vector2 p : striped[1].polygon)
        EXPECT_TRUE(p.y > 0.225f - 1e-5f && p.y < 0.775f + 1e-5f) << "the band lies across the middle";
}

TEST(LookTessellator, RoundCornersStayRoundOnALongRectangle) {
    // 200 x 50 pixels, corners of half the short side: a stadium whose ends are half circles.
    const float lenU = 200, lenV = 50;
    const Polygon p = shapes::roundRect(0.5f, lenU, lenV);
    EXPECT_TRUE(isConvex(p));
    const Vector2 ends[2] = {{25, 25}, {175, 25}};
    for (Vector2 q : p) {
        // The outline comes in unit coordinates, scaled differently along each side, so roundness
        // can only be measured back in pixels.
        const Vector2 px{q.x * lenU, q.y * lenV};
        // The nearer centre is the one whose arc the point belongs to. A point halfway along the
        // bottom edge, at (100, 0), would be about 79 from both centres and fail.
        const float d = std::min((px - ends[0]).length(), (px - ends[1]).length());
        EXPECT_NEAR(d, 25, 1e-3f) << px.x << "," << px.y;
    }
}

TEST(LookTessellator, RingThicknessIsHeldToAVisibleBand) {
    struct Case {
        float thickness, inner;
    };
    // The inner radius is 0.5 * (1 - thickness), with the thickness held between 0.01 and 1: 0.2
    // gives 0.4, both 0 and -3 give 0.495, and 7 gives 0, a full disc.
    for (Case k : {Case{0.2f, 0.4f}, Case{0, 0.495f}, Case{-3, 0.495f}, Case{7, 0}}) {
        for (const Polygon& q : shapes::ring(k.thickness, 16)) {
            ASSERT_EQ(q.size(), 4u);
            const Vector2 c{0.5f, 0.5f};
            // Corner 0 of each quad lies on the inner circle and corner 1 on the outer one, so
            // these checks depend on the corner order.
            EXPECT_NEAR((q[0] - c).length(), k.inner, 1e-5f) << k.thickness;
            EXPECT_NEAR((q[1] - c).length(), 0.5f, 1e-5f);
        }
    }
}

TEST(LookTessellator, OnlySingleOutlineShapesGetARim) {
    struct Case {
        Look::Shape shape;
        bool rim;
    };
    const Case cases[] = {{Look::Shape::Rect, true},   {Look::Shape::RoundRect, true},
                          {Look::Shape::Circle, true}, {Look::Shape::Hole, true},
                          {Look::Shape::Ring, false},  {Look::Shape::Hand, false},
                          {Look::Shape::None, false}};
    for (const Case& k : cases) {
        Look l = lookOf(k.shape);
        EXPECT_FALSE(shapes::hasRim(l)) << "no outline colour, no rim";
        l.outline = {0, 0, 0, 1};
        EXPECT_EQ(shapes::hasRim(l), k.rim) << static_cast<int>(k.shape);
    }
}

TEST(LookTessellator, StripeBandSpansTheBallTurnedWithIt) {
    const Vector2 c{40, 30};
    const float r = 10;
    constexpr float pi = std::numbers::pi_v<float>;
    for (float theta : {0.0f, pi / 3}) {
        const Polygon band = shapes::stripeBand(c, r, theta, 6);
        EXPECT_TRUE(isConvex(band));
        for (Vector2 p : band)
            EXPECT_NEAR((p - c).length(), r, 1e-4f);
        // Across the ball along theta; half as high as 0.55 r either side of the middle line.
        const Vector2 along = desktop::shapes::unitAt(theta);
        // Stops at 0.99 r because the band's ends are chords between points on the circle and may
        // fall just short of r.
        EXPECT_TRUE(contains(band, c + along * (r * 0.99f)));
        EXPECT_TRUE(contains(band, c - along * (r * 0.99f)));
        const Vector2 across{-along.y, along.x};
        // With r = 10 the band's edge lies 5.5 from the middle line, so 5 is inside and 6 is
        // outside.
        EXPECT_TRUE(contains(band, c + across * (r * 0.5f)));
        EXPECT_FALSE(contains(band, c + across * (r * 0.6f)));
    }
}

} // namespace
} // namespace shapetest
