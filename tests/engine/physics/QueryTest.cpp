#include "engine/physics/PhysicsArena.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

struct SweepArena : Arena {
    SweepArena() {
        // Along +x from the origin: a trigger, then a ball, then the cushion.
        auto* zone = box("Zone", {1.5f, kBallY, 0}, {0.5f, 1, 1});
        zone->getComponent<BoxCollider>()->setIsTrigger(true);
        target = ball("Target", {4, kBallY, 0});
        // A ball touching the sweep's start: overlapping colliders are not in the way.
        neighbour = ball("Neighbour", {0.3f, kBallY, 0});
        prober = ball("Dummy", {0, kBallY, 0});
        // Query-only: its collider is disabled, so it pushes nothing, but it still sweeps.
        prober->getComponent<SphereCollider>()->setEnabled(false);
    }
    GameObject* target = nullptr;
    GameObject* neighbour = nullptr;
    GameObject* prober = nullptr;
};

TEST(PhysicsQueries, BodySweepMeetsTheFirstSolidColliderPastTriggersItselfAndOverlaps) {
    SweepArena a;
    auto hit = body(a.prober).sweepTest({1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, a.target);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3);
    EXPECT_NEAR(hit->point.x, 3.75f, 1e-2);

    // The same with a free sphere; and the limit of the distance.
    auto free = a.app.physics().sweepSphere({0, kBallY, 0}, kRadius, {1, 0, 0}, 100, a.prober);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->gameObject, a.target);
    EXPECT_FALSE(a.app.physics().sweepSphere({0, kBallY, 0}, kRadius, {1, 0, 0}, 3.4f, a.prober));

    // Away from everything but the cushion.
    auto back = body(a.prober).sweepTest({-1, 0, 0}, 100);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gameObject->name(), "CushionLeft");
    EXPECT_NEAR(back->distance, 0 - kMinX - kRadius, 1e-3);
}

TEST(PhysicsQueries, SweepDownFromARestingBallMeetsTheBedAtZero) {
    SweepArena a;
    auto hit = body(a.target).sweepTest({0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, a.bed);
    EXPECT_NEAR(hit->distance, 0, 1e-3);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3);
    // From above, a sweep down meets the ball below first.
    auto probe = a.app.physics().sweepSphere({4, 15, 0}, kRadius, {0, -1, 0}, 100);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->gameObject, a.target);
    EXPECT_NEAR(probe->distance, 15 - kBallY - 2 * kRadius, 1e-3);
}

TEST(PhysicsQueries, QueryOnlyBodyPushesNothing) {
    SweepArena a;
    body(a.prober).setVelocity({5, 0, 0});
    a.step(120);
    EXPECT_EQ(body(a.target).velocity(), Vector3::zero());
    EXPECT_EQ(body(a.target).position().x, 4.0f);
}

TEST(PhysicsQueries, RaycastSkipsTriggersUnlessAskedAndFollowsMovedStatics) {
    SweepArena a;
    PhysicsWorld& w = a.app.physics();
    auto solid = w.raycast({-1, kBallY, 0.9f}, {1, 0, 0}, 100);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->gameObject->name(), "CushionRight");
    auto withTriggers = w.raycast({-1, kBallY, 0.4f}, {1, 0, 0}, 100, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->gameObject->name(), "Zone");
    EXPECT_NEAR(withTriggers->distance, 2.25f, 1e-3);

    // A static collider moved by its transform is met where it now is.
    GameObject* zone = a.scene().find("Zone");
    zone->getComponent<BoxCollider>()->setIsTrigger(false);
    zone->transform().setPosition({6, kBallY, 0.9f});
    a.step();
    auto moved = w.raycast({-1, kBallY, 0.9f}, {1, 0, 0}, 100);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->gameObject, zone);
    EXPECT_NEAR(moved->point.x, 5.75f, 1e-3);
    // A disabled collider is not met, even when its body is in the world.
    EXPECT_EQ(w.raycast({0, 20, 0}, {0, -1, 0}, 100)->gameObject, a.bed)
        << "the query-only ball is not in the way";
    EXPECT_EQ(w.sweepSphere({-3, kBallY, 0}, kRadius, {1, 0, 0}, 100)->gameObject, a.neighbour);
    // From above the table the ray meets the bed's top.
    auto down = w.raycast({-6, 20, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->gameObject, a.bed);
    EXPECT_NEAR(down->point.y, kBedTop, 1e-4);
}

// Moving a parent moves what its children carry: a static collider is met where it now is, and a body
// reports and simulates from its new place.
TEST(PhysicsQueries, CollidersAndBodiesFollowTheirMovedParent) {
    Arena a;
    GameObject* rig = a.scene().createObject("Rig");
    GameObject* post = a.box("Post", {0, kBallY, 0}, {0.2f, 1, 1});
    post->setParent(rig, true);
    GameObject* ball = a.ball("Ball", {0, kBallY, -2});
    ball->setParent(rig, true);
    a.step();
    ASSERT_EQ(a.app.physics().raycast({-3, kBallY, 0}, {1, 0, 0}, 10)->gameObject, post);

    rig->transform().setPosition({4, 0, 0});
    EXPECT_NEAR(body(ball).position().x, 4, 1e-5) << "read before any step or query";
    auto hit = a.app.physics().raycast({-3, kBallY, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, post);
    EXPECT_NEAR(hit->point.x, 3.9f, 1e-3);
    body(ball).setVelocity({0, 0, 1});
    a.step(12);
    EXPECT_NEAR(ball->transform().position().x, 4, 1e-5);
    EXPECT_GT(ball->transform().position().z, -2 + 0.05f) << "simulated from where the parent put it";
}

} // namespace
