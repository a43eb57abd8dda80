// Hulls of projected corners: how a box or a convex mesh becomes one filled polygon on screen.
#include "apps/desktop/shapes/ConvexHull.h"

#include "PolygonChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace shapetest {
namespace {

using desktop::shapes::convexHull;

TEST(ConvexHull, OutlinesAnyPointSetCounterClockwise) {
    struct Case {
        const char* what;
        Polygon points;
        std::size_t corners;
        float area;
    };
    const Case cases[] = {
        // An L: the notch is filled in.
        {"concave outline", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 5, 3.5f},
        {"clockwise square", reversed(box(0, 0, 2, 2)), 4, 4},
        {"points inside are dropped", {{0, 0}, {1, 1}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, 4, 4},
        {"corners on an edge are dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}}, 4, 4},
        // A box seen straight down: its top and bottom corners land on the same pixels.
        {"each corner twice", {{0, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 0}, {3, 0}, {3, 1}, {0, 1}}, 4, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Polygon h = convexHull(k.points);
        EXPECT_EQ(h.size(), k.corners);
        EXPECT_NEAR(desktop::shapes::signedArea(h), k.area, 1e-5f) << "counter-clockwise, y up";
        EXPECT_TRUE(isConvex(h));
        for (Vector2 p : k.points)
            EXPECT_TRUE(contains(h, p)) << p.x << "," << p.y;
    }
}

TEST(ConvexHull, PointsThatSpanNoAreaGiveNoHull) {
    const Polygon cases[] = {
        {},
        {{1, 1}},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
        {{2, 5}, {2, 5}, {2, 5}},
        {{0, 1}, {0, -4}, {0, 3}},
    };
    for (const Polygon& k : cases)
        EXPECT_TRUE(convexHull(k).empty()) << k.size() << " points";
}

TEST(ConvexHull, GrowingMovesEveryCornerOutwardsByTheSameDistance) {
    Polygon p = box(-1, -1, 1, 1);
    desktop::shapes::growOutwards(p, 0.5f);
    for (Vector2 v : p)
        EXPECT_NEAR(v.length(), std::sqrt(2.0f) + 0.5f, 1e-5f);
    Polygon none;
    desktop::shapes::growOutwards(none, 0.5f);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace shapetest
