// What part of a filled image shows, for each fill method, origin and direction.
#include "apps/desktop/shapes/FillRegions.h"

#include "PolygonChecks.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <vector>

namespace shapetest {
namespace {

using desktop::shapes::fillRegions;
using desktop::shapes::wedges;
using Method = engine::Image::FillMethod;

bool covered(const std::vector<Polygon>& regions, Vector2 p) {
    for (const Polygon& r : regions)
        if (contains(r, p)) return true;
    return false;
}

TEST(FillRegions, ShowTheFilledShareFromTheOriginInTheFillDirection) {
    struct Case {
        const char* what;
        Method method;
        int origin;
        bool clockwise;
        float amount;
        float area; // of the unit square that shows
        Vector2 shows, hidden;
    };
    const Case cases[] = {
        {"horizontal from the left", Method::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"horizontal from the right", Method::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"vertical from the top", Method::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // From the bottom, clockwise with v up: the left half fills first.
        {"half turn clockwise", Method::Radial360, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"half turn counter-clockwise", Method::Radial360, 0, false, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {"quarter turn from the bottom",
         Method::Radial360,
         0,
         true,
         0.25f,
         0.25f,
         {0.25f, 0.25f},
         {0.75f, 0.25f}},
        {"quarter turn from the top",
         Method::Radial360,
         2,
         true,
         0.25f,
         0.25f,
         {0.75f, 0.75f},
         {0.25f, 0.75f}},
        // Radial fills go by angle: the share of the area matches at whole eighths of a turn.
        {"seven eighths", Method::Radial360, 0, true, 0.875f, 0.875f, {0.9f, 0.3f}, {0.6f, 0.05f}},
        {"half of a half turn", Method::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        // From the bottom-left corner, clockwise: up the left edge first, to the diagonal at half.
        {"corner to the diagonal", Method::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        // Origin 9 is the last corner, bottom-right: along the bottom edge first.
        {"an origin past the last is the last",
         Method::Radial90,
         9,
         true,
         0.5f,
         0.5f,
         {0.3f, 0.1f},
         {0.8f, 0.7f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto regions = fillRegions(k.method, k.origin, k.clockwise, k.amount);
        ASSERT_TRUE(regions.has_value());
        float total = 0;
        for (const Polygon& r : *regions) {
            EXPECT_TRUE(isConvex(r));
            for (Vector2 p : r)
                EXPECT_TRUE(p.x > -1e-5f && p.x < 1 + 1e-5f && p.y > -1e-5f && p.y < 1 + 1e-5f);
            total += area(r);
        }
        // The regions do not overlap: their areas add up to what shows.
        EXPECT_NEAR(total, k.area, 1e-4f);
        EXPECT_TRUE(covered(*regions, k.shows));
        EXPECT_FALSE(covered(*regions, k.hidden));
    }
}

TEST(FillRegions, EmptyAndFullAreToldApart) {
    for (Method m :
         {Method::Horizontal, Method::Vertical, Method::Radial90, Method::Radial180, Method::Radial360}) {
        const auto none = fillRegions(m, 0, true, 0);
        ASSERT_TRUE(none.has_value());
        EXPECT_TRUE(none->empty()) << "nothing shows";
        EXPECT_FALSE(fillRegions(m, 0, true, 1).has_value()) << "the whole image shows";
    }
    // A sweep too small to draw leaves nothing rather than a sliver of no area.
    const auto tiny = fillRegions(Method::Radial360, 0, true, 1e-7f);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_TRUE(tiny->empty());
}

TEST(FillRegions, WedgesStayWithinAnEighthOfATurnAndKeepTheSweepsWinding) {
    constexpr float pi = std::numbers::pi_v<float>;
    EXPECT_TRUE(wedges({0.5f, 0.5f}, 0, 0).empty());
    struct Case {
        float sweep;
        std::size_t count;
    };
    for (Case k :
         {Case{2 * pi, 8u}, Case{-2 * pi, 8u}, Case{pi / 4, 1u}, Case{-0.3f, 1u}, Case{pi / 4 + 0.01f, 2u}}) {
        const auto w = wedges({0.5f, 0.5f}, 1, k.sweep);
        EXPECT_EQ(w.size(), k.count) << k.sweep;
        for (const Polygon& t : w) {
            ASSERT_EQ(t.size(), 3u);
            EXPECT_GT(desktop::shapes::signedArea(t) * k.sweep, 0) << "winding follows the sweep";
            const Vector2 a = t[1] - t[0], b = t[2] - t[0];
            const float angle = std::acos(engine::Vector2::dot(a, b) / (a.length() * b.length()));
            EXPECT_LE(angle, pi / 4 + 1e-4f);
        }
    }
}

} // namespace
} // namespace shapetest
