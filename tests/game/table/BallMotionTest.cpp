// The corrections as numbers: cushion mirror, ball-on-ball push, first-contact response, and the
// ball identity helpers they rest on.
#include "game/table/BallMotion.h"
#include "game/core/BallInfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;
using game::ballPush;
using game::cushionRebound;
using game::firstContactResponse;
using game::FirstContactTuning;

Vector3 fromDegrees(float deg) {
    const float r = deg * engine::mathf::kDeg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

TEST(BallIdentity, NumberParsesTheWholeNameOrGivesZero) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"1", 1}, {"8", 8},   {"15", 15}, {"+9", 9}, {"CueBall", 0},
                 {"", 0},  {"12a", 0}, {" 3", 0},  {"-2", -2}};
    for (const auto& c : cases)
        EXPECT_EQ(game::ballNumber(c.name), c.number) << '"' << c.name << '"';
}

TEST(BallIdentity, GroupsFollowTheNumber) {
    EXPECT_EQ(game::ballGroup(0), game::BallGroup::Solid); // a name that does not parse
    EXPECT_EQ(game::ballGroup(7), game::BallGroup::Solid);
    EXPECT_EQ(game::ballGroup(8), game::BallGroup::Eight);
    EXPECT_EQ(game::ballGroup(9), game::BallGroup::Stripe);
    EXPECT_EQ(game::ballGroup(15), game::BallGroup::Stripe);
}

TEST(BallIdentity, NineBallRackHasGapsBetweenNeighbours) {
    float closest = 1e9f;
    for (int a = 1; a <= 9; ++a) {
        auto pa = game::nineBallRackPosition(a);
        ASSERT_TRUE(pa);
        EXPECT_FLOAT_EQ(pa->y, 6.04f);
        for (int b = a + 1; b <= 9; ++b)
            closest = std::min(closest, Vector3::distance(*pa, *game::nineBallRackPosition(b)));
    }
    EXPECT_GT(closest, 0.5f);
    EXPECT_LT(closest, 0.7f); // a rack, not scattered balls
    expectNear(*game::nineBallRackPosition(9), {5.9f, 6.04f, -1.0f});
    EXPECT_FALSE(game::nineBallRackPosition(10));
}

// A cushion along x with its normal towards the ball (+z): the ball leaves at the angle it came
// in, at the impact speed, flat, whatever vertical part it arrived with.
TEST(CushionRebound, MirrorsTheDirectionAndKeepsTheImpactSpeed) {
    struct Case {
        float inDeg; // heading, degrees from +z towards +x
        float impact;
        float outDeg;
    } cases[] = {{180, 5, 0}, {135, 12, 45}, {225, 3, -45}, {100, 40, 80}, {170, 0.6f, 10}};
    const Vector3 n{0, 0, 1};
    for (const auto& c : cases) {
        Vector3 d = fromDegrees(c.inDeg);
        d.y = 0.1f; // a ball hopping slightly: the result must still be flat
        d = d.normalized();
        const Vector3 v = cushionRebound(d, n, c.impact);
        EXPECT_FLOAT_EQ(v.y, 0.0f);
        const Vector3 flat =
            fromDegrees(c.outDeg) * c.impact * std::sqrt(1.0f - 0.1f * 0.1f / (1.0f + 0.01f));
        expectNear(v, flat, 1e-3f * c.impact);
    }
    // An exactly flat arrival keeps the impact speed exactly.
    EXPECT_NEAR(cushionRebound(fromDegrees(150), n, 7.5f).length(), 7.5f, 1e-5f);
}

TEST(BallPush, NoPushAtOrBelowImpactSpeedTwo) {
    const Vector3 k{-1, 0, 0}; // the other ball lies at +x
    EXPECT_FALSE(ballPush({1, 0, 0}, k, 2.0f, 0.6f, {}));
    EXPECT_FALSE(ballPush({1, 0, 0}, k, 1.0f, 0.6f, {}));
    auto p = ballPush({1, 0, 0}, k, 2.01f, 0.6f, {});
    ASSERT_TRUE(p);
    expectNear(*p, {2.01f * 0.6f, 0, 0});
}

TEST(BallPush, StruckBallAtRestPushesTheStrikerBackAlongTheLineOfCentres) {
    // The resting ball's own view: its travel direction is zero, so the angle test gives 0.
    const Vector3 kFromStriker{1, 0, 0}; // normal from the striker (at -x) towards the resting ball
    auto p = ballPush(Vector3::zero(), kFromStriker, 5.0f, 0.55f, {5, 0, 0});
    ASSERT_TRUE(p);
    expectNear(*p, {-2.75f, 0, 0});
}

TEST(BallPush, FoldedAngleDecidesBetweenLineOfCentresAndGlance) {
    const Vector3 other{0, 0, 3}; // the other ball's current velocity
    struct Case {
        float angleDeg; // between the travel direction and the direction towards the other ball
        bool glancing;
    } cases[] = {{0, false}, {45, false}, {82, false},  {82.5f, true}, {85, true},
                 {90, true}, {95, false}, {172, false}, {173, true},   {179, true}};
    for (const auto& c : cases) {
        const Vector3 towardsOther{1, 0, 0};
        const float r = c.angleDeg * engine::mathf::kDeg2Rad;
        const Vector3 travel{std::cos(r), 0, std::sin(r)};
        auto p = ballPush(travel, -towardsOther, 4.0f, 0.6f, other);
        ASSERT_TRUE(p) << c.angleDeg;
        if (c.glancing)
            expectNear(*p, other * -0.6f);
        else
            expectNear(*p, towardsOther * (4.0f * 0.6f));
        EXPECT_EQ(game::foldedContactAngle(travel, -towardsOther) > 82.0f, c.glancing) << c.angleDeg;
    }
}

// The object ball leaves along the aimed line whatever the cue ball's own path; the cue ball
// runs along the perpendicular on its own side.
TEST(FirstContact, ObjectBallFollowsTheAimAndCueBallTheTangent) {
    const FirstContactTuning t;
    struct Case {
        Vector3 cueVelocity;
        float impact;
        Vector3 cueOut;
    } cases[] = {
        // Thin cut to the left of the line (+x is left of u = +z): 0.7 of the speed.
        {Vector3{1, 0, 1}.normalized() * 10.0f, 7.0f, Vector3{-1, 0, 0} * -7.0f},
        // The same cut to the right.
        {Vector3{-1, 0, 1}.normalized() * 10.0f, 7.0f, Vector3{-1, 0, 0} * 7.0f},
        // Near-full hit (7 degrees off the line), slow: 0.3.
        {fromDegrees(7) * 4.0f, 10.0f, Vector3{1, 0, 0} * (4.0f * 0.3f)},
        // The same above impact speed 10: 0.5.
        {fromDegrees(7) * 4.0f, 10.01f, Vector3{1, 0, 0} * (4.0f * 0.5f)},
        // 9 degrees off: outside the near-full band, 0.7.
        {fromDegrees(9) * 4.0f, 10.01f, Vector3{1, 0, 0} * (4.0f * 0.7f)},
        // Dead full (s = 0): the left side, near-full factor.
        {Vector3{0, 0, 6}, 20.0f, Vector3{-1, 0, 0} * (6.0f * 0.5f)},
    };
    for (const auto& c : cases) {
        const auto out = firstContactResponse(c.cueVelocity, {0, 0, 1}, c.impact, t);
        expectNear(out.object, {0, 0, c.impact * 0.7f});
        expectNear(out.cue, c.cueOut);
    }
}

TEST(FirstContact, ChosenSpinReplacesTheTangent) {
    FirstContactTuning t;
    t.spinDir = Vector3{1.5f, 0, -0.5f};
    const auto out = firstContactResponse({0, 0, 9}, {0.6f, 0.2f, 0.8f}, 12.0f, t);
    expectNear(out.cue, {3.0f, 0, -1.0f});
    expectNear(out.object, Vector3{0.6f, 0, 0.8f} * (12.0f * 0.7f)); // flattened, not rescaled
}

} // namespace
