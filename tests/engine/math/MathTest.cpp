/*
 * Pins down the conventions of the math types: angle ranges, axis directions, the order of the
 * Euler turns and the results for degenerate input. The tests share no state and compare against
 * values worked out by hand or built a second way.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Checks each component on its own with an absolute tolerance; a failure is reported at these
// lines, not at the caller's.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Math, EulerRoundTripsInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30},  {350, 90.5f, 0},
                             {45, 180, 270}, {300, 359, 1}, {0, 180, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::euler(e);
        Vector3 back = q.eulerAngles();
        // Compares rotations, not angles, because different triples can name the same turn: (180,
        // 0, 180) equals (0, 180, 0).
        EXPECT_TRUE(Quaternion::euler(back) == q) << e << " -> " << back;
        for (float c : {back.x, back.y, back.z}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, 360.0f);
        }
    }
    // The stored snapshot form "0, -180, 0" reads back as (0, 180, 0).
    expectNear(Quaternion::euler(0, -180, 0).eulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST(Math, FrameConventions) {
    // Positive yaw turns forward (+z) towards +x; positive pitch turns it down.
    expectNear(Quaternion::euler(0, 90, 0).forward(), {1, 0, 0});
    expectNear(Quaternion::euler(90, 0, 0).forward(), {0, -1, 0});
    // The top-down camera: screen up is +z, screen right is +x.
    expectNear(Quaternion::euler(90, 0, 0).up(), {0, 0, 1});
    expectNear(Quaternion::euler(90, 0, 0).right(), {1, 0, 0});
    // Order z, then x, then y.
    Quaternion q = Quaternion::euler(30, 40, 50);
    // The rightmost factor acts first: 50 about z, then 30 about x, then 40 about y.
    Quaternion manual = Quaternion::angleAxis(40, Vector3::up()) *
                        Quaternion::angleAxis(30, Vector3::right()) *
                        Quaternion::angleAxis(50, Vector3::forward());
    EXPECT_TRUE(q == manual);
    // "left" of a forward u is forward x up.
    Vector3 u = Vector3{1, 0, 1}.normalized();
    expectNear(Vector3::cross(u, Vector3::up()), {-u.z, 0, u.x});
}

TEST(Math, LookRotationFacesDirectionWithWorldUp) {
    for (Vector3 d : {Vector3{1, 0, 0}, Vector3{-3, 0, 2}, Vector3{0, 0, -1}, Vector3{0.2f, 0, -5}}) {
        Quaternion q = Quaternion::lookRotation(d);
        expectNear(q.forward(), d.normalized());
        EXPECT_NEAR(q.up().y, 1.0f, 1e-4f);
    }
    // Straight down is parallel to world up, which then cannot fix the roll, so only forward is
    // checked.
    expectNear(Quaternion::lookRotation({0, -1, 0}).forward(), {0, -1, 0});
}

TEST(Math, VectorHelpers) {
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
    EXPECT_EQ(Vector3::angle({}, {1, 0, 0}), 0.0f);
    // The dot product is -1, so v - 2(-1)n turns (1, 0, -1) into (1, 0, 1).
    expectNear(Vector3::reflect({1, 0, -1}, {0, 0, 1}), {1, 0, 1});
    expectNear(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    expectNear(Vector3::moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}); // never overshoots
    expectNear(Vector3{1e-7f, 0, 0}.normalized(), {0, 0, 0});
    // Equality has a tolerance: a difference of 1e-6 passes, 1e-3 does not.
    EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.000001f}));
    EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1, 2, 3.001f}));
}
