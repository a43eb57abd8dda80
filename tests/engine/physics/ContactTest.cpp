/*
 * Checks what colliding and overlapping bodies report and how they move afterwards, with small
 * scenes built on the shared arena. A test places balls and boxes, steps the application a fixed
 * number of 1/120 s frames, then reads the recorded events together with the final positions and
 * velocities. Distances and speeds are chosen so that the meeting falls well inside the stepped
 * time. The last test reacts from inside a callback, where the scene changes while the physics
 * events are being delivered.
 */
#include "engine/physics/PhysicsArena.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

TEST(PhysicsContacts, BallOnBallBeginsOnceThenStaysWithNormalsTowardsEachReceiver) {
    Arena a;
    auto* striker = a.ball("Striker", {-2, kBallY, 0}, {5, 0, 0});
    auto* target = a.ball("Target", {0, kBallY, 0});
    // logOf adds the log on its first call, and a log hears only what happens after that, so both
    // are fetched before the stepping. The gap is 2 - 2 * 0.25 = 1.5 units, which 5 u/s closes in
    // 0.3 s or 36 steps; the 60 steps leave room for the bounce.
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
    // For equal masses and restitution e the striker keeps 5(1 - e)/2 and the target gets 5(1 +
    // e)/2. Staying below 1 therefore needs e above 0.6, so this bound is the stricter of the two.
    EXPECT_LT(se->ownVelocityInside.x, 1);
}

TEST(PhysicsContacts, CushionHitReportsIncomingSpeedAndResolvedVelocity) {
    Arena a;
    auto* b = a.ball("Ball", {kMaxX - 2, kBallY, 0}, {30, 0, 0});
    auto& l = logOf(b);
    // The ball has 2 - 0.25 = 1.75 units to go and covers 0.25 per step, so it arrives after about
    // 7 steps.
    a.step(30);
    const auto* e = l.first("enter", "CushionRight");
    // Stops the test here when there was no hit, since the lines below dereference the entry.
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
    // Ten steps give one enter and nine stays: the ball's lowest point, 6 - 0.25 = 5.75, is
    // exactly the bed's top, so contact exists from the first step and must not flicker.
    a.step(10);
    EXPECT_EQ(l.count("enter", "Bed"), 1);
    EXPECT_EQ(l.count("stay", "Bed"), 9);
    EXPECT_EQ(l.entries.front().step + 1, l.entries[1].step);
    EXPECT_NEAR(l.first("enter", "Bed")->normal.y, 1, 1e-4) << "up, from the bed towards the ball";
    EXPECT_NEAR(l.first("enter", "Bed")->point.y, kBedTop, 1e-4) << "on the surfaces, which touch";
    EXPECT_EQ(bedLog.count("enter", "Ball"), 1) << "static side hears it too";
    EXPECT_NEAR(bedLog.first("enter", "Ball")->normal.y, -1, 1e-4);
}

// Sphere against box, wherever the ball meets it: the contact normal points from the surface met
// (a face, or the rounded vertical edge) towards the ball, in the box's turned frame, whichever of
// the two objects was made first.
TEST(PhysicsContacts, BallMeetsATurnedBoxOnItsFacesAndEdges) {
    struct Case {
        const char* what;
        float yaw;      // of the box, degrees
        Vector3 toBall; // direction from the box centre to the ball's start, in the box's frame
        bool boxFirst;
    } cases[] = {
        {"face", 0, {1, 0, 0}, true},
        {"face, ball made first", 0, {0, 0, -1}, false},
        {"face of a turned box", 30, {1, 0, 0}, true},
        {"edge of a turned box", 30, Vector3{1, 0, 1}.normalized(), false},
        {"edge", -50, Vector3{-1, 0, 1}.normalized(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        const Quaternion turn = Quaternion::euler(0, c.yaw, 0);
        const Vector3 centre{2, kBallY, -1};
        // Turns the direction from the box's frame into the world. The ball starts 2 units out
        // along it and flies straight back at the centre, so the expected contact normal is this
        // same vector.
        const Vector3 out = turn.rotate(c.toBall);
        GameObject* ball = nullptr;
        // Creation is wrapped so it can run before or after the box is made; ball stays null until
        // then, and the log is fetched only once both exist.
        auto makeBall = [&] { ball = a.ball("Ball", centre + out * 2.0f, out * -3.0f); };
        if (!c.boxFirst) makeBall();
        GameObject* box = a.box("Box", centre, {1, 0.5f, 1});
        box->transform().setRotation(turn);
        if (c.boxFirst) makeBall();
        auto& l = logOf(ball);
        // At 3 u/s the ball needs about 50 steps to a face (2 - 0.5 - 0.25 = 1.25 units) and about
        // 42 to an edge, so 90 steps cover both.
        a.step(90);
        const auto* e = l.first("enter", "Box");
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(Vector3::distance(e->normal, out), 0, 1e-3) << e->normal;
        EXPECT_NEAR(e->relativeVelocity.length(), 3, 1e-3);
        // Distance from the box centre to the surface met: 0.5 for a face, sqrt(0.25 + 0.25) =
        // 0.707 for an edge. The exact comparison with 1 works because face directions are written
        // as whole numbers, while edge directions have components of about 0.707.
        const float reach = std::fabs(c.toBall.x) == 1 || std::fabs(c.toBall.z) == 1 ? 0.5f : std::sqrt(0.5f);
        EXPECT_GE(Vector3::distance(body(ball).position(), centre), reach + kRadius - 0.02f) << "kept out";
    }
}

// A ball whose centre is inside a box (put there by the game) leaves through the nearest face.
TEST(PhysicsContacts, BallInsideABoxLeavesThroughTheNearestFace) {
    Arena a;
    a.box("Block", {0, kBallY, 0}, {2, 0.5f, 2});
    // The block spans -1 to 1 in x and z, and 5.75 to 6.25 in y. From x 0.8 the +x face is 0.2
    // away, the top and bottom 0.25 and the +z face 0.7, so +x is the way out.
    auto* ball = a.ball("Ball", {0.8f, kBallY, 0.3f});
    auto& l = logOf(ball);
    a.step(60);
    ASSERT_NE(l.first("enter", "Block"), nullptr);
    EXPECT_NEAR(l.first("enter", "Block")->normal.x, 1, 1e-4);
    // Midway between the face at x 1 and the ball's far side at 0.8 - 0.25 = 0.55, which gives
    // 0.775.
    EXPECT_NEAR(l.first("enter", "Block")->point.x, (1 + 0.8f - kRadius) / 2, 1e-3) << "between the surfaces";
    EXPECT_GT(body(ball).position().x, 1 + kRadius - 0.01f);
    EXPECT_NEAR(body(ball).position().z, 0.3f, 1e-3);
}

// Two stopped balls pressed together by a hair stay exactly where they are; a real overlap between
// resting balls is still pushed apart.
TEST(PhysicsContacts, RestingBallsOverlappingByAHairStayPutAndDeeperOnesSeparate) {
    // The smaller overlap is only about four float steps at x near 7; the larger one is a
    // hundredth of the ball's diameter.
    for (float overlap : {2e-6f, 5e-3f}) {
        SCOPED_TRACE(overlap);
        Arena a;
        auto* left = a.ball("Left", {6.5f, kBallY, -1});
        auto* right = a.ball("Right", {6.5f + 2 * kRadius - overlap, kBallY, -1});
        // The reference pose is taken after one step, so the comparison covers the 240 steps that
        // follow.
        a.step();
        const Vector3 l0 = left->transform().position(), r0 = right->transform().position();
        const Quaternion q0 = left->transform().rotation();
        a.step(240);
        if (overlap < 1e-5f) {
            EXPECT_EQ(left->transform().position(), l0);
            EXPECT_EQ(right->transform().position(), r0);
            const Quaternion q = left->transform().rotation();
            // Compares the components directly, so no tolerance in the quaternion's own equality
            // can hide a small turn.
            EXPECT_TRUE(q.x == q0.x && q.y == q0.y && q.z == q0.z && q.w == q0.w) << "not turned by a bit";
            EXPECT_EQ(body(left).velocity(), Vector3::zero());
            EXPECT_EQ(body(left).angularVelocity(), Vector3::zero());
        } else {
            // The balls start 0.495 apart and must end at least 0.4999 apart.
            EXPECT_GE(Vector3::distance(left->transform().position(), right->transform().position()),
                      2 * kRadius - 1e-4f);
        }
    }
}

TEST(PhysicsTriggers, BeginOnceThenStayOnBothSides) {
    Arena a;
    auto* zone = a.box("GoalZone", {0, kBallY, 0}, {1, 1, 1});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* b = a.ball("Ball", {-2, kBallY, 0}, {3, 0, 0});
    auto& zl = logOf(zone);
    auto& bl = logOf(b);
    // The ball travels 3 units, from x -2 to 1. It overlaps the zone between x -0.75 and 0.75, so
    // the run includes both entry and exit.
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

    // The log keeps its entries from the first pass. No enter was counted there, so the single one
    // expected below must come from the second pass.
    blocker->getComponent<SphereCollider>()->setIsTrigger(false);
    body(cue).setPosition({-3, kBallY, 0});
    body(cue).setVelocity({20, 0, 0});
    // Contact comes after 2.5 units, about 15 steps, which leaves the blocker another 15 to roll
    // past x 1.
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
    // Unhindered, 30 steps at 20 u/s carry the cue ball 5 units, from x -3 to 2, well past the
    // limit of 1.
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
        // A new arena for each case, because a reaction may destroy objects or replace the scene.
        Arena a;
        // Several balls hit the target in the same step, so events remain after the callback.
        auto* target = a.ball("Target", {0, kBallY, 0});
        // Names are kept instead of pointers, since a reaction may destroy a ball and leave its
        // pointer dangling.
        std::vector<std::string> names;
        // Angles of 0, 2.1 and 4.2 radians are about a third of a turn apart. Each ball starts 1
        // unit from the target's centre, a gap of 0.5, and closes it at 10 u/s in about 6 steps.
        for (int i = 0; i < 3; ++i) {
            const float ang = 2.1f * static_cast<float>(i);
            const Vector3 dir{std::cos(ang), 0, std::sin(ang)};
            names.push_back("S" + std::to_string(i));
            a.ball(names.back(), dir * 1.0f + Vector3{0, kBallY, 0}, dir * -10.0f);
        }
        int calls = 0;
        // Only the first enter event the target hears runs the reaction, whichever object it came
        // from; later ones are just counted.
        logOf(target).reactEnter = [&](const Collision& col) {
            if (calls++ == 0) c.react(a, target, col.gameObject);
        };
        a.step(60);
        EXPECT_GE(calls, 1);
        // Asks for the active scene again because one case replaces it. Balls that are no longer
        // found are skipped, and those that remain must not have picked up NaN or infinite
        // coordinates.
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
