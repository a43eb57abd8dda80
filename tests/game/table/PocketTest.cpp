// Pocketing and the ball-return rail on the real table: the pocket path and its time-out, one
// report per ball, the staggered placing on the rail, the queue, the 8, and the scratched cue ball.
#include "game/PoolSceneFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/rules/GamePlayController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/PotedBall.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pooltest {
namespace {

using engine::Vector3;

constexpr double kFrameTol = 2.5 / 60.0;

struct Pocket : PoolSceneFixture {
    /// Drops ball `n` straight into the pocket `goal` (it appears over the hole and enters the trigger).
    void drop(int n, const std::string& goal) {
        const Vector3 g = pocket(goal);
        place(std::to_string(n), g.x, g.z);
    }
    int reports(const game::Ball* b) const {
        return static_cast<int>(
            std::count(gpc().AllPotedBall_List.begin(), gpc().AllPotedBall_List.end(), b));
    }
    engine::Collider& goalTrigger(const std::string& goal) const {
        return *find(goal)->getComponent<engine::Collider>();
    }
};

// The path runs a dozen markers and ends with a single report; a path that cannot reach its end
// is finished by the 2 s time-out, also with a single report.
TEST_F(Pocket, PathEndsInOneReportOrIsFinishedByTheTimeOut) {
    struct Case {
        bool blocked;
        double minSeconds, maxSeconds;
    } cases[] = {{false, 0.2, 1.9}, {true, 2.0 - kFrameTol, 2.0 + kFrameTol}};
    for (const auto& c : cases) {
        reload();
        if (c.blocked) // a marker far out of reach: the ball never gets to "pt8"
            find("Goal_TopRight")->findChild("pt5")->transform().setLocalPosition({0, -200, 0});
        game::Ball& b = ball(7);
        drop(7, "Goal_TopRight");
        ASSERT_TRUE(runUntil([&] { return b.IsBallSendForMovement; }, 0.2));
        const double entered = now();
        EXPECT_TRUE(b.IsBallPoted);
        EXPECT_TRUE(b.IsPotAnimationRunning);
        EXPECT_TRUE(b.isTrigger());
        EXPECT_EQ(b.GoalMovementPos.size(), 12u);
        EXPECT_EQ(gpc().BallCollectedCounter, 1);

        ASSERT_TRUE(runUntil([&] { return b.IsBallTouch_Bottom; }, 3.0)) << c.blocked;
        const double took = now() - entered;
        EXPECT_GE(took, c.minSeconds) << c.blocked;
        EXPECT_LE(took, c.maxSeconds) << c.blocked;
        EXPECT_FALSE(b.canBallMoveForGoal);
        EXPECT_TRUE(gpc().isAnyBallHitBorder);
        runFor(2.5);
        EXPECT_EQ(reports(&b), 1) << c.blocked;
        EXPECT_EQ(gpc().LastCollectedBall_List.size(), 1u);
        EXPECT_TRUE(std::none_of(gpc().SolidBall_List.begin(), gpc().SolidBall_List.end(),
                                 [&](const game::Ball* s) { return s == &b; }));
    }
}

TEST_F(Pocket, SecondPocketTriggerDoesNotRestartThePath) {
    game::Ball& b = ball(3);
    drop(3, "Goal_BottomLeft");
    ASSERT_TRUE(runUntil([&] { return b.IsBallSendForMovement; }, 0.2));
    frames(3);
    const int index = b.index;
    const engine::GameObject* firstMarker = b.GoalMovementPos.front();
    b.onTriggerEnter(goalTrigger("Goal_BottomRight"));
    EXPECT_EQ(b.index, index);
    EXPECT_EQ(b.GoalMovementPos.front(), firstMarker);
    EXPECT_EQ(gpc().BallCollectedCounter, 1);
    EXPECT_EQ(b.AfterPotTarget1Obj->parent()->name(), "Goal_BottomRight");
    ASSERT_TRUE(runUntil([&] { return b.IsBallTouch_Bottom; }, 3.0));
    runFor(1.0);
    EXPECT_EQ(reports(&b), 1);
}

// Three pots in quick succession reach the rail at once, 2.3 s and 3.3 s after their reports,
// and queue back from the end stop, each resting against the one before.
TEST_F(Pocket, QuickPotsAreStaggeredOnTheRailAndQueueFromTheEnd) {
    const std::array<int, 3> balls{2, 11, 5};
    const std::array<const char*, 3> goals{"Goal_TopLeft", "Goal_BottomMiddle", "Goal_TopRight"};
    for (std::size_t i = 0; i < balls.size(); ++i)
        drop(balls[i], goals[i]);
    std::array<double, 3> reported{-1, -1, -1}, placed{-1, -1, -1};
    ASSERT_TRUE(runUntil(
        [&] {
            for (std::size_t i = 0; i < balls.size(); ++i) {
                const game::Ball& b = ball(balls[i]);
                if (reported[i] < 0 && b.IsBallTouch_Bottom) reported[i] = now();
                if (placed[i] < 0 && b.IsBallOnGrill) placed[i] = now();
            }
            return placed[2] >= 0 && placed[1] >= 0;
        },
        8.0));
    // The reports come close together (often in one frame); the rail takes the balls in turn.
    const auto order = [&] {
        std::array<std::size_t, 3> o{0, 1, 2};
        std::sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) { return placed[a] < placed[b]; });
        return o;
    }();
    EXPECT_LT(*std::max_element(reported.begin(), reported.end()) -
                  *std::min_element(reported.begin(), reported.end()),
              0.2);
    const double waits[] = {0.0, 2.3, 3.3};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(placed[order[k]] - reported[order[k]], waits[k], kFrameTol) << "pot " << k;

    ASSERT_TRUE(runUntil(
        [&] {
            return std::all_of(balls.begin(), balls.end(), [&](int n) { return ball(n).IsBallTouch_End; });
        },
        6.0));
    EXPECT_FALSE(gpc().IsAnyBallOnPotAnimation());
    const Vector3 end = positionOf("GrillEndPoint");
    float previous = -1e9f;
    for (std::size_t k = 0; k < 3; ++k) {
        const game::Ball& b = ball(balls[order[k]]);
        const Vector3 p = b.transform().position();
        EXPECT_TRUE(b.body->isKinematic());
        EXPECT_TRUE(b.IsBallTouch_Turn);
        EXPECT_NEAR(p.x, end.x, 0.05f);
        if (k == 0)
            EXPECT_NEAR(p.z, end.z + 0.05f, 0.1f) << "first ball at the end stop";
        else
            EXPECT_NEAR(p.z - previous, 0.5f, 0.05f) << "pot " << k << " against the one before";
        previous = p.z;
    }
}

// The 8 leaves the view at the end stop; the next ball still rolls all the way to the stop.
TEST_F(Pocket, EightDisappearsAtTheRailEnd) {
    drop(8, "Goal_BottomRight");
    game::Ball& eight = ball(8);
    ASSERT_TRUE(runUntil([&] { return eight.IsBallTouch_End; }, 5.0));
    EXPECT_NEAR(eight.transform().position().y, 100.0f, 1e-3f);
    EXPECT_TRUE(gpc().CanRePos8BallOnTable); // the first ball of the match: re-spotted, not judged
    EXPECT_FALSE(gpc().IsFinalBallPoted);

    drop(12, "Goal_BottomRight");
    game::Ball& next = ball(12);
    ASSERT_TRUE(runUntil([&] { return next.IsBallTouch_End; }, 5.0));
    EXPECT_NEAR(next.transform().position().z, positionOf("GrillEndPoint").z + 0.05f, 0.1f);
}

// A scratched cue ball drops, is hidden, runs the rail on its own and only then asks for a new
// cue ball.
TEST_F(Pocket, ScratchedCueBallRunsTheRailThenAsksForANewOne) {
    clearTableExcept({});
    place("CueBall", 7.5f, 2.0f);
    aimAt(pocket("Goal_TopRight"));
    frames(1);
    strike(0.2f);
    ASSERT_TRUE(runUntil([&] { return cue().IsCueBallTriggerGoal; }, 3.0));
    EXPECT_EQ(gpc().BallCollectedCounter, 1);
    ASSERT_TRUE(runUntil([&] { return cue().IsCueBallTouch_Bottom; }, 3.0));
    EXPECT_TRUE(cue().IsCueBallPoted);
    EXPECT_TRUE(gpc().IsCueBallMovable);
    EXPECT_EQ(gpc().CueBall_List.size(), 1u);
    EXPECT_TRUE(cue().IsCueBallOnGrill);
    EXPECT_TRUE(gpc().IsAnyBallOnPotAnimation());
    EXPECT_FALSE(cue().canCreateNewBall);

    ASSERT_TRUE(runUntil([&] { return cue().canCreateNewBall; }, 5.0));
    EXPECT_TRUE(cue().IsCueBallTouch_End);
    EXPECT_TRUE(cue().IsCueBallTouch_Turn);
    EXPECT_FALSE(cue().IsCueBallPotAnimationRunning);
    EXPECT_FALSE(cue().IsCueBallTrigerStart);
    EXPECT_FALSE(gpc().IsCueBallOnGrill);
    EXPECT_TRUE(cue().body->isKinematic());
    EXPECT_NEAR(cue().transform().localPosition().y, 50.0f, 1e-3f);
    EXPECT_EQ(gpc().CueBall_List.size(), 1u);

    // Back on the table after the break: at its parent's origin, shown, no longer kinematic.
    place("1", 0, 0);
    cue().SetCueBallOnTableAfterPoted();
    EXPECT_EQ(cue().transform().localPosition(), Vector3::zero());
    EXPECT_FALSE(cue().body->isKinematic());
    EXPECT_FALSE(cue().IsCueBallTouch_End);
}

// A slow cue ball entering a pocket is drawn towards the pocket's first marker; a faster one is not.
TEST_F(Pocket, SlowCueBallIsDrawnIntoThePocket) {
    struct Case {
        float speed;
        bool pulled;
    } cases[] = {{2.4f, true}, {2.5f, true}, {2.6f, false}};
    for (const auto& c : cases) {
        reload();
        clearTableExcept({});
        place("CueBall", 8.6f, 2.9f);
        cue().body->setConstraints(0); // as on a table whose controls were never shown
        const Vector3 v = Vector3{1, 0, 1}.normalized() * c.speed;
        cue().body->setVelocity(v);
        const Vector3 mouth = find("Goal_TopRight")->child(0)->transform().position();
        const Vector3 pos = cue().body->position();
        cue().onTriggerEnter(goalTrigger("Goal_TopRight"));
        const Vector3 expected = c.pulled ? v + (mouth - pos) : v;
        EXPECT_LT(Vector3::distance(cue().body->velocity(), expected), 1e-4f) << c.speed;
        EXPECT_TRUE(cue().body->useGravity());
    }
}

// Rubbing a pocket jaw without having entered the pocket leaves the cue ball in play: there is no
// pocket to fall into, and a fall without one would freeze it against the jaw.
TEST_F(Pocket, JawContactAloneStartsNoFall) {
    engine::GameObject* jaw = find("Pocket_TopRight")->findChild("Jaw_A");
    ASSERT_NE(jaw, nullptr);
    const engine::ContactPoint cp{cue().transform().position(), {0, 0, -1}, 0};
    engine::Collision c;
    c.collider = jaw->getComponent<engine::Collider>();
    c.gameObject = jaw;
    c.relativeVelocity = {0.4f, 0, 0.3f};
    c.contacts = std::span<const engine::ContactPoint>(&cp, 1);
    cue().body->setVelocity({1.0f, 0, 0});
    cue().onCollisionStay(c);
    cue().onCollisionStay(c);
    EXPECT_FALSE(cue().IsCueBallMoveToBottom);
    EXPECT_EQ(cue().body->velocity().x, 1.0f);

    // Once in the pocket, the same contact starts the fall.
    cue().onTriggerEnter(goalTrigger("Goal_TopRight"));
    cue().onCollisionStay(c);
    EXPECT_TRUE(cue().IsCueBallMoveToBottom);
}

// A cue ball that cannot get down to the pocket floor (wedged, or a floor not where the marker
// says) still counts as potted once it stops getting closer, and goes on to the rail.
TEST_F(Pocket, WedgedCueBallFallStillEndsOnTheRail) {
    clearTableExcept({});
    find("Goal_TopRight")
        ->findChild("Target1")
        ->transform()
        .setLocalPosition({0, 2.0f, 0}); // above the table
    place("CueBall", 7.5f, 2.0f);
    aimAt(pocket("Goal_TopRight"));
    frames(1);
    strike(0.2f);
    ASSERT_TRUE(runUntil([&] { return cue().IsCueBallMoveToBottom; }, 3.0));
    const double falling = now();
    ASSERT_TRUE(runUntil([&] { return cue().IsCueBallTouch_Bottom; }, 3.0));
    EXPECT_LT(now() - falling, 1.0);
    EXPECT_TRUE(cue().IsCueBallPoted);
    EXPECT_EQ(gpc().CueBall_List.size(), 1u);
    EXPECT_TRUE(runUntil([&] { return cue().canCreateNewBall; }, 5.0));
}

// A rail whose bend or end-stop collider is out of the way still lets the ball arrive and rest.
TEST_F(Pocket, RailWithoutItsStopsStillEndsTheRoll) {
    for (const char* stop : {"GrillTurn", "GrillEnd"}) {
        reload();
        find(stop)->getComponent<engine::Collider>()->setEnabled(false);
        drop(9, "Goal_BottomLeft");
        game::Ball& b = ball(9);
        ASSERT_TRUE(runUntil([&] { return b.IsBallTouch_End; }, 6.0)) << stop;
        EXPECT_FALSE(b.IsPotAnimationRunning);
        EXPECT_TRUE(b.body->isKinematic());
        EXPECT_LT(Vector3::distance(b.transform().position(), positionOf("GrillEndPoint")), 0.6f) << stop;
    }
}

// A strike turns the balls on the table into triggers; the balls queued on the rail stay solid,
// so the next one potted still stops against them.
TEST_F(Pocket, StrikeLeavesTheRailQueueSolid) {
    drop(14, "Goal_BottomMiddle");
    ASSERT_TRUE(runUntil([&] { return ball(14).IsBallTouch_End; }, 6.0));
    ASSERT_GE(runUntilRest(10.0), 0.0);
    aim({0, 0, 1}); // at the head of the rack: the long cushion
    strike(0.3f);
    EXPECT_TRUE(ball(1).isTrigger());
    EXPECT_FALSE(ball(14).isTrigger());
}

} // namespace
} // namespace pooltest
