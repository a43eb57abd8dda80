// Clipping a convex piece to a convex region: what a filled image or a stripe band leaves visible.
#include "apps/desktop/shapes/ConvexClip.h"

#include "PolygonChecks.h"

#include <gtest/gtest.h>

namespace shapetest {
namespace {

using desktop::shapes::clipConvex;

TEST(ConvexClip, KeepsExactlyThePartInsideWhateverEitherWinding) {
    const Polygon unit = box(0, 0, 1, 1);
    struct Case {
        const char* what;
        Polygon subject, clip;
        float area; // of what is left
    };
    const Case cases[] = {
        {"overlapping squares", box(0.5f, 0.5f, 2, 2), unit, 0.25f},
        {"clockwise clip", box(0.5f, 0.5f, 2, 2), reversed(unit), 0.25f},
        {"clockwise subject", reversed(box(0.5f, 0.5f, 2, 2)), unit, 0.25f},
        {"subject inside", box(0.2f, 0.2f, 0.4f, 0.6f), unit, 0.08f},
        {"clip inside", box(-1, -1, 2, 2), reversed(unit), 1},
        // The corner of the square cut off by a diagonal: half of it.
        {"triangle over a corner", {{0, 0}, {2, 0}, {0, 2}}, box(0.5f, 0.5f, 1.5f, 1.5f), 0.5f},
        // A tall triangle through a band: a trapezoid.
        {"band through a triangle", {{0, 0}, {2, 0}, {1, 2}}, box(-1, 0.5f, 3, 1), 0.625f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Polygon out = clipConvex(k.subject, k.clip);
        ASSERT_GE(out.size(), 3u);
        EXPECT_NEAR(area(out), k.area, 1e-5f);
        EXPECT_TRUE(isConvex(out));
        for (Vector2 p : out)
            EXPECT_TRUE(contains(k.clip, p) && contains(k.subject, p)) << p.x << "," << p.y;
    }
}

TEST(ConvexClip, NothingInsideLeavesNoArea) {
    const Polygon unit = box(0, 0, 1, 1);
    struct Case {
        const char* what;
        Polygon subject;
    };
    const Case cases[] = {
        {"apart", box(2, 2, 3, 3)},
        {"sharing an edge", box(1, 0, 2, 1)},
        {"sharing a corner", box(1, 1, 2, 2)},
        {"a point", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"a segment", {{0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}}},
        {"empty", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const Polygon& clip : {unit, reversed(unit)})
            EXPECT_NEAR(area(clipConvex(k.subject, clip)), 0, 1e-6f);
    }
    EXPECT_TRUE(clipConvex(box(2, 2, 3, 3), unit).empty()) << "outside gives no polygon at all";
}

} // namespace
} // namespace shapetest
