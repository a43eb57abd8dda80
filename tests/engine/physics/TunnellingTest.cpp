#include "engine/physics/PhysicsArena.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace physics_test;

// A ball struck at 40, the strongest strike, must never pass through a cushion or another ball,
// whatever the direction: the step is split so that no ball moves more than a third of its radius
// between two contact checks.

namespace {

constexpr float kStrike = 40.0f;
// Deepest overlap a step may leave: two balls closing at 2 x 40 with 0.08 per internal step each.
constexpr float kMaxOverlap = 0.17f;

Vector3 direction(int i, int n) {
    const float a = 2 * mathf::kPi * (static_cast<float>(i) + 0.37f) / static_cast<float>(n);
    return {std::cos(a), 0, std::sin(a)};
}

bool onTable(Vector3 p) {
    return p.x > kMinX + kRadius - kMaxOverlap && p.x < kMaxX - kRadius + kMaxOverlap &&
           p.z > kMinZ + kRadius - kMaxOverlap && p.z < kMaxZ - kRadius + kMaxOverlap;
}

TEST(PhysicsTunnelling, BallAtFullStrikeStaysInsideThinCushionsInEveryDirection) {
    const Vector3 starts[] = {
        {0, kBallY, -1}, {kMaxX - 0.5f, kBallY, kMaxZ - 0.5f}, {kMinX + 0.3f, kBallY, -1}};
    for (const Vector3 start : starts) {
        for (int i = 0; i < 72; ++i) {
            Arena a;
            auto* b = a.ball("Ball", start, direction(i, 72) * kStrike);
            int cushionHits = 0;
            logOf(b).reactEnter = [&](const Collision& c) {
                cushionHits += c.gameObject->compareTag("border");
            };
            for (int s = 0; s < 150; ++s) {
                a.step();
                ASSERT_TRUE(onTable(body(b).position()))
                    << "direction " << i << " from " << start << " left the table at step " << s << ": "
                    << body(b).position();
            }
            EXPECT_GE(cushionHits, 2) << "direction " << i;
        }
    }
}

TEST(PhysicsTunnelling, BallAtFullStrikeNeverPassesThroughAnotherBall) {
    // Offsets of the aim line from the target's centre: full, half and thin hits, and a graze.
    const float offsets[] = {0.0f, 0.25f, 0.4f, 0.47f};
    for (int i = 0; i < 48; ++i) {
        const Vector3 d = direction(i, 48);
        const Vector3 side{-d.z, 0, d.x};
        for (float off : offsets) {
            Arena a;
            const Vector3 centre{0, kBallY, -1};
            auto* target = a.ball("Target", centre);
            auto* striker = a.ball("Striker", centre - d * 3.0f + side * off, d * kStrike);
            float closest = 1e9f;
            for (int s = 0; s < 12; ++s) {
                a.step();
                closest =
                    std::min(closest, Vector3::distance(body(target).position(), body(striker).position()));
            }
            EXPECT_GT(closest, 2 * kRadius - kMaxOverlap) << "direction " << i << " offset " << off;
            EXPECT_GT(body(target).speed(), 0.5f)
                << "the target was missed: direction " << i << " offset " << off;
            // The striker ends on its own side of the target, never beyond it along the aim line.
            const float along = Vector3::dot(body(striker).position() - centre, d);
            if (off == 0.0f) {
                EXPECT_LT(along, 0.0f) << "direction " << i;
            }
        }
    }
}

TEST(PhysicsTunnelling, TwoBallsClosingAtFullSpeedBounceApart) {
    for (int i = 0; i < 24; ++i) {
        const Vector3 d = direction(i, 24);
        Arena a;
        const Vector3 centre{0, kBallY, -1};
        auto* p = a.ball("P", centre - d * 2.0f, d * kStrike);
        auto* q = a.ball("Q", centre + d * 2.0f, d * -kStrike);
        for (int s = 0; s < 12; ++s) {
            a.step();
            EXPECT_GT(Vector3::distance(body(p).position(), body(q).position()), 2 * kRadius - kMaxOverlap);
        }
        EXPECT_LT(Vector3::dot(body(p).position() - centre, d), 0.0f) << "direction " << i;
        EXPECT_GT(Vector3::dot(body(q).position() - centre, d), 0.0f) << "direction " << i;
    }
}

TEST(PhysicsTunnelling, BreakAtFullStrikeKeepsEveryBallOnTheTableAndApart) {
    for (int i = 0; i < 21; ++i) {
        Arena a;
        std::vector<GameObject*> balls;
        for (int k = 0; k < 5; ++k)
            for (int j = 0; j <= k; ++j)
                balls.push_back(a.ball("b" + std::to_string(balls.size()),
                                       {4.85f + 0.525f * k, kBallY, -1.0f + 0.6f * (j - k / 2.0f)}));
        auto* cue = a.ball("Cue", {-5.2f, kBallY, -1});
        balls.push_back(cue);
        // Aims spread over the rack, from a full hit on the apex to both edges.
        const Vector3 aim =
            Vector3{4.85f, kBallY, -1.0f - 1.2f + 0.12f * static_cast<float>(i)} - body(cue).position();
        body(cue).addVelocityChange(aim.normalized() * kStrike);
        for (int s = 0; s < 240; ++s) {
            a.step();
            for (std::size_t m = 0; m < balls.size(); ++m) {
                const Vector3 pm = body(balls[m]).position();
                ASSERT_TRUE(onTable(pm)) << "aim " << i << ": " << balls[m]->name() << " at " << pm;
                for (std::size_t n = m + 1; n < balls.size(); ++n)
                    ASSERT_GT(Vector3::distance(pm, body(balls[n]).position()), 2 * kRadius - kMaxOverlap)
                        << "aim " << i << ": " << balls[m]->name() << " and " << balls[n]->name() << " step "
                        << s;
            }
        }
    }
}

} // namespace
