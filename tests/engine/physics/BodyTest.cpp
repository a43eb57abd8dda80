#include "engine/physics/PhysicsArena.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;
using namespace physics_test;

namespace {

TEST(PhysicsBodies, VelocityChangeIsMassIndependentAndSpinsWhenOffCentre) {
    for (float mass : {0.5f, 1.0f, 7.0f}) {
        SCOPED_TRACE(mass);
        Arena a;
        auto* b = a.ball("Ball", {0, kBallY, 0});
        Rigidbody& rb = body(b);
        rb.setMass(mass);
        rb.addVelocityChange({2, 0, 0});
        EXPECT_EQ(rb.velocity(), (Vector3{2, 0, 0}));
        EXPECT_EQ(rb.angularVelocity(), Vector3::zero()) << "a push at the centre does not spin";
        // At the ball's side: (p - c) x dv / (2/5 r^2) = (0,0,0.25) x (1,0,0) / 0.025 = (0, 10, 0).
        rb.addVelocityChangeAtPoint({1, 0, 0}, rb.position() + Vector3{0, 0, kRadius});
        EXPECT_NEAR(rb.velocity().x, 3, 1e-5);
        EXPECT_NEAR(rb.angularVelocity().y, 10, 1e-3);
        EXPECT_NEAR(rb.angularVelocity().x, 0, 1e-5);
        EXPECT_NEAR(rb.angularVelocity().z, 0, 1e-5);
    }
}

TEST(PhysicsBodies, FrozenHeightAndGravityPerBody) {
    Arena a;
    auto* frozen = a.ball("Frozen", {0, kBallY + 1, 0});
    auto* falling = a.ball("Falling", {2, kBallY + 1, 0});
    body(falling).setConstraints(kConstraintsNone);
    auto* floating = a.ball("Floating", {4, kBallY + 1, 0});
    body(floating).setConstraints(kConstraintsNone);
    body(floating).setUseGravity(false);
    body(frozen).setVelocity({0, -3, 1});
    a.step(240);
    EXPECT_EQ(body(frozen).position().y, kBallY + 1) << "height frozen exactly, even with a vertical push";
    EXPECT_NEAR(body(falling).position().y, kBallY, 0.02f) << "fell onto the bed";
    EXPECT_EQ(body(floating).position().y, kBallY + 1);
    a.app.physics().setGravity({0, 9.81f, 0});
    a.step(60);
    EXPECT_GT(body(falling).position().y, kBallY + 0.5f) << "the world's gravity changed";
}

struct Snapshot {
    std::vector<float> values;
    bool operator==(const Snapshot& o) const {
        return values.size() == o.values.size() &&
               std::memcmp(values.data(), o.values.data(), values.size() * sizeof(float)) == 0;
    }
};

Snapshot snapshot(const std::vector<GameObject*>& balls) {
    Snapshot s;
    for (auto* g : balls) {
        const Vector3 p = g->transform().position();
        const Quaternion q = g->transform().rotation();
        s.values.insert(s.values.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return s;
}

TEST(PhysicsBodies, RestingUntouchedBallsDoNotMoveByABit) {
    Arena a;
    std::vector<GameObject*> rack;
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j <= k; ++j)
            rack.push_back(a.ball("b" + std::to_string(rack.size()),
                                  {4.85f + 0.525f * k, kBallY, -1.0f + 0.6f * (j - k / 2.0f)}));
    // Some turned, one fixed in height but free, one on the bed under gravity with nothing frozen.
    rack[3]->transform().setEulerAngles({30, 40, 50});
    auto* loose = a.ball("Loose", {-6, kBallY, 2});
    body(loose).setConstraints(kConstraintsNone);
    rack.push_back(loose);
    // Something moving elsewhere on the table.
    a.ball("Mover", {-6, kBallY, -4}, {3, 0, 0});
    a.step(300); // the loose ball settles and sleeps
    const Snapshot before = snapshot(rack);
    a.step(1200);
    const Snapshot after = snapshot(rack);
    EXPECT_TRUE(after == before);
    for (std::size_t i = 0; i < after.values.size(); ++i)
        if (std::memcmp(&after.values[i], &before.values[i], sizeof(float)) != 0)
            ADD_FAILURE() << rack[i / 7]->name() << " value " << i % 7 << ": " << before.values[i] << " -> "
                          << after.values[i];
    for (auto* g : rack)
        EXPECT_EQ(body(g).velocity(), Vector3::zero()) << g->name();
}

TEST(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushesBalls) {
    Arena a;
    auto* paddle = a.box("Paddle", {-3, kBallY, 0}, {0.2f, 0.5f, 2});
    auto* rb = paddle->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    auto* ball = a.ball("Ball", {0, kBallY, 0});
    auto& bl = logOf(ball);
    // Teleported by the transform each step, as the game moves things along a path.
    for (int i = 0; i < 60 && bl.count("enter", "Paddle") == 0; ++i) {
        paddle->transform().setPosition(paddle->transform().position() + Vector3{0.1f, 0, 0});
        a.step();
    }
    ASSERT_EQ(bl.count("enter", "Paddle"), 1);
    EXPECT_NEAR(bl.first("enter", "Paddle")->normal.x, 1, 1e-3);
    EXPECT_EQ(rb->position(), paddle->transform().position());
    a.step(5);
    EXPECT_GT(body(ball).position().x, 0.0f) << "pushed out of the paddle";

    // Moved with moveTo, it carries its speed into the ball.
    Arena b;
    auto* p2 = b.box("Paddle", {-1, kBallY, 0}, {0.2f, 0.5f, 2});
    auto* rb2 = p2->addComponent<Rigidbody>();
    rb2->setIsKinematic(true);
    auto* ball2 = b.ball("Ball", {0, kBallY, 0});
    for (int i = 0; i < 60; ++i) {
        rb2->moveTo(rb2->position() + Vector3{0.05f, 0, 0}); // 6 u/s
        b.step();
    }
    EXPECT_NEAR(p2->transform().position().x, 2.0f, 1e-3);
    EXPECT_GT(body(ball2).velocity().x, 5.0f);
    EXPECT_EQ(body(ball2).position().y, kBallY);
}

// Same scene, same strike: bit-identical results, run after run.
std::uint64_t simulateBreak() {
    Arena a;
    std::vector<GameObject*> balls;
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j <= k; ++j)
            balls.push_back(a.ball("b" + std::to_string(balls.size()),
                                   {4.85f + 0.525f * k, kBallY, -1.0f + 0.6f * (j - k / 2.0f)}));
    auto* cue = a.ball("Cue", {-5.2f, kBallY, -1});
    balls.push_back(cue);
    for (auto* g : balls)
        body(g).setDrag(0.4f);
    a.step();
    body(cue).addVelocityChangeAtPoint(Vector3{1, 0, 0.01f}.normalized() * 40,
                                       body(cue).position() + Vector3{0, 0.05f, 0});
    a.step(600);
    std::uint64_t h = 1469598103934665603ull;
    for (float v : snapshot(balls).values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// The hash of the break above, as this build of the physics computes it. Equal runs in one process
// are not enough: a change of step, solver or collision code that moves any ball by one bit shows
// here. When such a change is meant (new tuning, a new collision path), check the table tests, the
// rule scenarios and the tunnelling test, then put the new value here and say why in the commit.
// Last changed when sphere-box contacts got their closed form in place of Bullet's general solver
// (the first half second of the break is the same to four decimals; the rest diverges as any
// rack does).
constexpr std::uint64_t kBreakHash = 0x57f16415825506acull;

TEST(PhysicsBodies, SameBreakGivesBitIdenticalResults) {
    const std::uint64_t first = simulateBreak();
    EXPECT_EQ(simulateBreak(), first);
    EXPECT_EQ(first, kBreakHash) << std::hex << std::showbase << "the break now hashes to " << first;
}

} // namespace
