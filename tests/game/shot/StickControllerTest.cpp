// Aim rotation of the cue stick from pointer motion, and the "for opponent" stick operations.
#include "ShotSceneFixture.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/rules/GamePlayController.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

#include <cmath>
#include <limits>

namespace shottest {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

class StickAim : public ShotSceneFixture {
  protected:
    Vector2 pointer{};

    /// Puts the finger down at `world` and lets the touch settle until the next step may start.
    void touchAt(Vector3 world) {
        pointer = screenOf(world);
        press(pointer);
        frames(1);
        waitForStep();
    }
    void waitForStep() {
        ASSERT_TRUE(runUntil([this] { return stick->canCheckAnotherCueRotation; }, 1.0));
    }
    /// Moves the finger by `d` pixels in the frame a rotation step starts; returns the yaw change.
    float step(Vector2 d) {
        waitForStep();
        const float before = aimYaw();
        pointer += d;
        moveTo(pointer);
        frames(1);
        waitForStep();
        return angleDelta(aimYaw(), before);
    }
    Vector3 stickPos() const { return stick->transform().position(); }
};

TEST_F(StickAim, FirstStepAfterTouchNeverTurnsTheStick) {
    touchAt(stickPos() + Vector3{0, 0, 3});
    ASSERT_TRUE(stick->displayTouched);
    ASSERT_TRUE(stick->isFirstTouch);
    // A wild jump in the very step that belongs to the fresh touch.
    EXPECT_FLOAT_EQ(step({400, 0}), 0.0f);
    EXPECT_FALSE(stick->isFirstTouch);
    // The next step turns it.
    EXPECT_NE(step({20, 0}), 0.0f);

    // Lifting and touching again skips once more, however far the finger landed.
    lift(pointer);
    frames(2);
    EXPECT_FALSE(stick->displayTouched);
    touchAt(stickPos() + Vector3{0, 0, -3});
    EXPECT_FLOAT_EQ(step({-300, 0}), 0.0f);
}

TEST_F(StickAim, MotionOnEitherSideTurnsTheStickTheSameWayAboutTheBall) {
    struct Case {
        const char* where;
        Vector3 offset; // finger relative to the stick, world
        Vector2 motion; // pixels
        float sign;     // of the yaw change
    };
    const Case cases[] = {
        {"above, moving right", {0, 0, 3}, {20, 0}, +1},  {"above, moving left", {0, 0, 3}, {-20, 0}, -1},
        {"below, moving right", {0, 0, -3}, {20, 0}, -1}, {"right, moving up", {3, 0, 0}, {0, 20}, -1},
        {"left, moving up", {-3, 0, 0}, {0, 20}, +1},     {"left, moving down", {-3, 0, 0}, {0, -20}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        touchAt(stickPos() + c.offset);
        ASSERT_FLOAT_EQ(step({0, 0}), 0.0f); // the first-touch step
        const float d = step(c.motion);
        EXPECT_GT(d * c.sign, 0.0f) << d;
        lift(pointer);
        frames(2);
    }
}

TEST_F(StickAim, SpeedScalingFollowsTheFingerTravel) {
    // After the first real step the scale is 0.05 x (300 x the finger's travel in world x), at
    // least 0.05 (below a travel of 1.5/300), and 3 instead of anything above 6.
    const float sens = stick->CueSenstivity;
    touchAt(stickPos() + Vector3{0, 0, 3});
    step({0, 0});  // first-touch step
    step({40, 0}); // first real step (measures from nowhere: scaled by 3)
    const float unitsPerPixel = worldOf({1, 0}).x - worldOf({0, 0}).x;
    const float axisPerPixel = 0.1f; // engine pointer-axis sensitivity
    const float pixels[] = {0.05f, 2.0f, 10.0f, 30.0f, 120.0f};
    for (float px : pixels) {
        SCOPED_TRACE(px);
        const float d = 300.0f * px * unitsPerPixel;
        float m = d < 1.5f ? 0.05f : 0.05f * d;
        if (m > 6.0f) m = 3.0f;
        const float expected = px * axisPerPixel * m * sens;
        EXPECT_NEAR(step({px, 0}), expected, 1e-3f + expected * 0.01f);
    }
}

TEST_F(StickAim, APullInProgressFreezesTheAim) {
    touchAt(stickPos() + Vector3{0, 0, 3});
    step({0, 0});
    power->OnMouseDownStick();
    ASSERT_TRUE(stick->IsStickPulling);
    EXPECT_FLOAT_EQ(step({40, 0}), 0.0f);
    EXPECT_FLOAT_EQ(step({40, 0}), 0.0f);
}

TEST_F(StickAim, NoRotationWhileTheTableMoves) {
    touchAt(stickPos() + Vector3{0, 0, 3});
    step({0, 0});
    bodyOf("5").setVelocity({3, 0, 0});
    EXPECT_FLOAT_EQ(step({40, 0}), 0.0f);
}

TEST_F(StickAim, PullLineRunsFiveUnitsBackAlongTheStick) {
    aim({1, 0, 1});
    frames(1);
    const Vector3 start = stick->transform().position();
    const Vector3 fwd = stick->transform().forward();
    stick->SetStickPositionValue();
    EXPECT_TRUE(stick->stickStartPos == start);
    EXPECT_NEAR(Vector3::distance(stick->stickEndPos, start - fwd * 5.0f), 0.0f, 1e-4f);
    stick->PullStickBasedOnUserInput(0.4f);
    EXPECT_NEAR(Vector3::distance(stick->transform().position(), start - fwd * 2.0f), 0.0f, 1e-4f);
    stick->PullStickBasedOnUserInput(7.0f); // clamped to a full pull
    EXPECT_NEAR(Vector3::distance(stick->transform().position(), stick->stickEndPos), 0.0f, 1e-4f);
    stick->PullStickBasedOnUserInput(-1.0f);
    EXPECT_NEAR(Vector3::distance(stick->transform().position(), start), 0.0f, 1e-4f);
}

TEST_F(StickAim, LiftingTheFingerOffTheTableRecordsThePullLine) {
    aim({0, 0, 1});
    frames(1);
    stick->stickStartPos = Vector3{};
    const Vector2 s = screenOf(stick->transform().position() + Vector3{2, 0, 2});
    press(s);
    frames(1);
    moveTo(s + Vector2{30, 0});
    frames(2);
    lift(s + Vector2{30, 0});
    frames(1);
    EXPECT_TRUE(stick->stickStartPos == stick->transform().position());
    EXPECT_NEAR(
        Vector3::distance(stick->stickEndPos, stick->stickStartPos - stick->transform().forward() * 5.0f),
        0.0f, 1e-4f);
    EXPECT_FALSE(stick->displayTouched);
}

TEST_F(StickAim, OpponentRotationTurnsAimingBodyAndPivotAndBadRotationsAreDropped) {
    const Quaternion q = Quaternion::euler(0, 123, 0);
    stick->RotateOponentStick(q);
    EXPECT_NEAR(aimYaw(), 123.0f, 1e-3f);
    EXPECT_NEAR(Vector3::distance(find("StickTrans")->transform().forward(), q.forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::distance(stick->transform().forward(), q.forward()), 0.0f, 1e-5f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    stick->RotateOponentStick({nan, 0, 0, 1});
    stick->RotateOponentStick({0, 0, 0, 0});
    EXPECT_NEAR(aimYaw(), 123.0f, 1e-3f);

    stick->TableStickPullForOpponent({0, 6, 0}, {0, 6, -5}, 0.5f);
    EXPECT_TRUE(stick->transform().position() == Vector3(0, 6, -2.5f));
    stick->TableStickPullForOpponent({0, 6, 0}, {0, 6, -5}, 9.0f);
    EXPECT_TRUE(stick->transform().position() == Vector3(0, 6, -5));
    stick->TableStickPullForOpponent({nan, 6, 0}, {0, 6, -5}, 0.5f);
    EXPECT_TRUE(stick->transform().position() == Vector3(0, 6, -5));
}

TEST_F(StickAim, TheStickTurnsAboutTheCueBallWhereverTheBallLies) {
    // The cue ball far from where the stick's pivot started: turning must not swing the stick.
    clearTableExcept({});
    place("CueBall", 6.5f, -2.0f);
    frames(2);
    const Vector3 ball = cue().transform().position();
    ASSERT_LT(Vector3::distance(stickPos(), ball), 1e-4f);
    for (float yaw : {30.0f, 95.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        stick->RotateOponentStick(Quaternion::euler(0, yaw, 0));
        EXPECT_LT(Vector3::distance(stickPos(), ball), 1e-4f) << "in the same frame as the turn";
    }
    // And by a slide on the cloth, looked at right after the step lands.
    touchAt(ball + Vector3{0, 0, -2});
    step({0, 0}); // the first-touch step
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(std::fabs(step({12, 0})), 0.5f);
        EXPECT_LT(Vector3::distance(stickPos(), ball), 1e-4f);
    }
}

} // namespace
} // namespace shottest
