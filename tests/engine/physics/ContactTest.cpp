#include "engine/physics/PhysicsArena.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

TEST(PhysicsContacts, BallOnBallBeginsOnceThenStaysWithNormalsTowardsEachReceiver) {
    Arena a;
    auto* striker = a.ball("Striker", {-2, kBallY, 0}, {5, 0, 0});
    auto* target = a.ball("Target", {0, kBallY, 0});
    auto& sl = logOf(striker);
    auto& tl = logOf(target);
    a.step(60);

    ASSERT_EQ(tl.count("enter", "Striker"), 1);
    ASSERT_EQ(sl.count("enter", "Target"), 1);
    const auto* te = tl.first("enter", "Striker");
    const auto* se = sl.first("enter", "Target");
    EXPECT_EQ(te->step, se->step) << "both sides hear the contact in the same step";
    // Normal from the other body towards the receiver.
    EXPECT_NEAR(te->normal.x, 1, 1e-3);
    EXPECT_NEAR(se->normal.x, -1, 1e-3);
    // Impact speed is the closing speed before the solver acted.
    EXPECT_NEAR(te->relativeVelocity.length(), 5, 1e-3);
    EXPECT_NEAR(se->relativeVelocity.x, 5, 1e-3) << "receiver minus other: the striker closes at +5";
    // Velocities read inside the event are already resolved.
    EXPECT_GT(te->ownVelocityInside.x, 3);
    EXPECT_LT(se->ownVelocityInside.x, 1);
}

TEST(PhysicsContacts, CushionHitReportsIncomingSpeedAndResolvedVelocity) {
    Arena a;
    auto* b = a.ball("Ball", {kMaxX - 2, kBallY, 0}, {30, 0, 0});
    auto& l = logOf(b);
    a.step(30);
    const auto* e = l.first("enter", "CushionRight");
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->normal.x, -1, 1e-3) << "from the cushion into the table";
    EXPECT_NEAR(e->relativeVelocity.length(), 30, 1e-3);
    EXPECT_LT(e->ownVelocityInside.x, 0) << "the bounce is resolved before the event";
    EXPECT_LE(body(b).position().x, kMaxX - kRadius + 0.01f);
}

TEST(PhysicsContacts, RestingBallStaysOnTheBedEveryStep) {
    Arena a;
    auto* b = a.ball("Ball", {0, kBallY, 0});
    auto& l = logOf(b);
    auto& bedLog = logOf(a.bed);
    a.step(10);
    EXPECT_EQ(l.count("enter", "Bed"), 1);
    EXPECT_EQ(l.count("stay", "Bed"), 9);
    EXPECT_EQ(l.entries.front().step + 1, l.entries[1].step);
    EXPECT_NEAR(l.first("enter", "Bed")->normal.y, 1, 1e-4) << "up, from the bed towards the ball";
    EXPECT_EQ(bedLog.count("enter", "Ball"), 1) << "static side hears it too";
    EXPECT_NEAR(bedLog.first("enter", "Ball")->normal.y, -1, 1e-4);
}

TEST(PhysicsTriggers, BeginOnceThenStayOnBothSides) {
    Arena a;
    auto* zone = a.box("GoalZone", {0, kBallY, 0}, {1, 1, 1});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* b = a.ball("Ball", {-2, kBallY, 0}, {3, 0, 0});
    auto& zl = logOf(zone);
    auto& bl = logOf(b);
    a.step(120);
    EXPECT_EQ(zl.count("triggerEnter", "Ball"), 1);
    EXPECT_EQ(bl.count("triggerEnter", "GoalZone"), 1);
    // Overlap lasts (1 + 0.5) / 3 s = 0.5 s, about 60 steps: enter then stays.
    EXPECT_GT(zl.count("triggerStay", "Ball"), 50);
    EXPECT_LT(zl.count("triggerStay", "Ball"), 62);
    EXPECT_EQ(bl.count("enter", "GoalZone"), 0) << "a trigger never makes a contact";
    EXPECT_NEAR(body(b).velocity().x, 3, 1e-4) << "and never slows the ball";
}

TEST(PhysicsTriggers, SwitchingABallToTriggerLetsTheCueBallThroughAndBackStopsIt) {
    Arena a;
    auto* blocker = a.ball("Blocker", {0, kBallY, 0});
    auto* cue = a.ball("Cue", {-3, kBallY, 0}, {20, 0, 0});
    blocker->getComponent<SphereCollider>()->setIsTrigger(true);
    auto& cl = logOf(cue);
    a.step(30); // 2.5 units: through the blocker
    EXPECT_GT(body(cue).position().x, 1.0f);
    EXPECT_EQ(body(blocker).position().x, 0.0f);
    EXPECT_EQ(cl.count("enter", "Blocker"), 0);
    EXPECT_EQ(cl.count("triggerEnter", "Blocker"), 1);

    blocker->getComponent<SphereCollider>()->setIsTrigger(false);
    body(cue).setPosition({-3, kBallY, 0});
    body(cue).setVelocity({20, 0, 0});
    a.step(30);
    EXPECT_LT(body(cue).position().x, 0.0f) << "solid again: the cue ball stops at it";
    EXPECT_GT(body(blocker).position().x, 1.0f);
    EXPECT_EQ(cl.count("enter", "Blocker"), 1);
}

TEST(PhysicsContacts, DisabledColliderTouchesNothing) {
    Arena a;
    auto* blocker = a.ball("Blocker", {0, kBallY, 0});
    blocker->getComponent<SphereCollider>()->setEnabled(false);
    auto* cue = a.ball("Cue", {-3, kBallY, 0}, {20, 0, 0});
    a.step(30);
    EXPECT_GT(body(cue).position().x, 1.0f);
    EXPECT_EQ(logOf(cue).count("enter", "Blocker"), 0);
}

// Callbacks that destroy or disable colliders must leave the world and the remaining events sound.
TEST(PhysicsCallbacks, DestroyingOrDisablingInsideACallbackIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Arena&, GameObject* self, GameObject* other)> react;
    };
    const std::vector<Case> cases = {
        {"destroy other", [](Arena&, GameObject*, GameObject* o) { GameObject::destroy(o); }},
        {"destroy self", [](Arena&, GameObject* s, GameObject*) { GameObject::destroy(s); }},
        {"disable other collider",
         [](Arena&, GameObject*, GameObject* o) { o->getComponent<Collider>()->setEnabled(false); }},
        {"deactivate self", [](Arena&, GameObject* s, GameObject*) { s->setActive(false); }},
        {"replace the scene",
         [](Arena& a, GameObject*, GameObject*) { a.app.scenes().createEmptyScene("other"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a;
        // Several balls hit the target in the same step, so events remain after the callback.
        auto* target = a.ball("Target", {0, kBallY, 0});
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) {
            const float ang = 2.1f * static_cast<float>(i);
            const Vector3 dir{std::cos(ang), 0, std::sin(ang)};
            names.push_back("S" + std::to_string(i));
            a.ball(names.back(), dir * 1.0f + Vector3{0, kBallY, 0}, dir * -10.0f);
        }
        int calls = 0;
        logOf(target).reactEnter = [&](const Collision& col) {
            if (calls++ == 0) c.react(a, target, col.gameObject);
        };
        a.step(60);
        EXPECT_GE(calls, 1);
        Scene* active = a.app.scenes().activeScene();
        ASSERT_NE(active, nullptr);
        for (const auto& n : names) {
            if (GameObject* g = active->find(n)) {
                EXPECT_TRUE(body(g).position().isFinite());
            }
        }
    }
}

} // namespace
