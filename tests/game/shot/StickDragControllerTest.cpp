// The power drag: handle position to power, release to strike, resets and the opponent's pulls.
#include "ShotSceneFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/rules/GamePlayController.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

#include <limits>

namespace shottest {
namespace {

using engine::Vector2;
using engine::Vector3;
using game::StickDragController;

class PowerDrag : public ShotSceneFixture {
  protected:
    float handleY() const { return power->stick->transform().localPosition().y; }
    Vector3 cueVelocity() { return bodyOf("CueBall").velocity(); }

    /// Grabs the widget with the finger at world z `z0`, drags it to `z1` and returns the handle y.
    float drag(float z0, float z1) {
        const float x = cue().transform().position().x;
        moveTo(screenOf({x, 6, z0}));
        frames(1);
        power->OnMouseDownStick();
        power->OnMouseDragStick();
        moveTo(screenOf({x, 6, z1}));
        frames(1);
        return handleY();
    }
};

TEST_F(PowerDrag, BandsAtTheirBounds) {
    struct Case {
        float y, power;
    };
    // Each band includes its upper bound and excludes its lower one.
    const Case cases[] = {
        {-103.0f, 0.0f},  {-107.0f, 0.0f},   {-107.01f, 0.05f}, {-114.44f, 0.05f}, {-114.45f, 0.1f},
        {-124.9f, 0.15f}, {-135.35f, 0.2f},  {-135.34f, 0.15f}, {-208.5f, 0.55f},  {-208.49f, 0.5f},
        {-292.1f, 0.95f}, {-302.54f, 0.95f}, {-302.55f, 1.0f},  {-313.0f, 1.0f},
    };
    stick->SetStickPositionValue();
    const Vector3 start = stick->stickStartPos;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        power->DragStick(c.y);
        EXPECT_FLOAT_EQ(power->stickValue, c.power);
        // The 3D stick is drawn back by the same share of its 5-unit pull.
        EXPECT_NEAR(Vector3::distance(stick->transform().position(), start), 5.0f * c.power, 1e-4f);
    }
}

TEST_F(PowerDrag, DragMapsFingerTravelToHandleAndReleaseStrikesAlongTheAim) {
    aim({1, 0, 0.2f});
    frames(1);
    const Vector3 aimDir = find("DummyCueBall")->transform().forward();
    // Grabbed near z 0: the handle follows 35 units per world unit of finger travel.
    const float y = drag(0.2f, -3.0f);
    const float expected = 35.0f * -3.0f - (0.2f - StickDragController::kRestY);
    EXPECT_NEAR(y, expected, 0.05f);
    EXPECT_TRUE(power->moving);
    EXPECT_TRUE(stick->IsStickPulling);
    const float p = power->stickValue;
    EXPECT_FLOAT_EQ(p, StickDragController::powerForHandleY(y));
    ASSERT_GT(p, 0.0f);

    power->OnMouseUpStick();
    EXPECT_FALSE(power->moving);
    EXPECT_FALSE(stick->IsStickPulling);
    EXPECT_FLOAT_EQ(handleY(), StickDragController::kRestY);
    EXPECT_FLOAT_EQ(power->stickValue, p) << "the power is kept until the next drag";
    const Vector3 v = cueVelocity();
    EXPECT_NEAR(v.length(), 40.0f * p, 1e-3f);
    EXPECT_NEAR(Vector3::distance(v.normalized(), aimDir), 0.0f, 1e-4f);
}

TEST_F(PowerDrag, HandleStaysWithinItsTravel) {
    EXPECT_FLOAT_EQ(drag(0.0f, -40.0f), StickDragController::kMinY);
    moveTo(screenOf({cue().transform().position().x, 6, 4.0f}));
    frames(1);
    EXPECT_FLOAT_EQ(handleY(), StickDragController::kMaxY);
    EXPECT_FLOAT_EQ(power->stickValue, 0.0f);
}

TEST_F(PowerDrag, GrabbedHighOnTheScreenTheFingerIsTakenTwoAndAHalfLower) {
    const float y = drag(1.0f, -1.0f);
    EXPECT_NEAR(y, 35.0f * (-1.0f - 2.5f) - (1.0f - StickDragController::kRestY), 0.05f);
}

TEST_F(PowerDrag, ReleaseWithoutDragOrWithoutPowerNeverStrikes) {
    power->OnMouseDownStick();
    power->OnMouseUpStick(); // no drag: not moving
    frames(2);
    EXPECT_FLOAT_EQ(cueVelocity().length(), 0.0f);

    drag(0.0f, 0.05f); // a hair of travel: still in the first band
    ASSERT_FLOAT_EQ(power->stickValue, 0.0f);
    power->OnMouseUpStick();
    frames(2);
    EXPECT_FLOAT_EQ(cueVelocity().length(), 0.0f);
    for (int n = 1; n <= 15; ++n)
        EXPECT_FALSE(ball(n).isTrigger()) << "ball " << n << " must stay solid";
    EXPECT_FALSE(power->moving);
    EXPECT_FLOAT_EQ(handleY(), StickDragController::kRestY);
}

TEST_F(PowerDrag, TouchingTheWidgetMakesTheBallsSolidAgain) {
    gpc().OnHitCueCollisionName = "3";
    gpc().SetBallsToIsTrigger(true);
    ASSERT_TRUE(ball(1).isTrigger());
    power->OnMouseDownStick();
    for (int n = 1; n <= 15; ++n)
        EXPECT_FALSE(ball(n).isTrigger()) << n;
    EXPECT_TRUE(stick->IsStickPulling);
}

TEST_F(PowerDrag, ResetStickCancelsThePullAndKeepsLateOpponentPullsAtRest) {
    drag(0.0f, -4.0f);
    ASSERT_GT(power->stickValue, 0.0f);
    power->ResetStick();
    EXPECT_FALSE(power->moving);
    EXPECT_FALSE(stick->IsStickPulling);
    EXPECT_TRUE(power->IsTimeOutReceiveAndResetStick);
    EXPECT_FLOAT_EQ(handleY(), StickDragController::kRestY);
    EXPECT_TRUE(stick->transform().position() == cue().transform().position());
    power->OnMouseUpStick(); // the finger leaves after the reset: no strike
    frames(1);
    EXPECT_FLOAT_EQ(cueVelocity().length(), 0.0f);

    // Pull events still in flight after the time-out leave the stick at rest, however many come.
    for (int i = 0; i < 3; ++i) {
        power->StickPullForOpponent({0, -250, 0}, -250);
        EXPECT_FLOAT_EQ(handleY(), StickDragController::kRestY);
        EXPECT_TRUE(power->IsTimeOutReceiveAndResetStick);
    }
    // A turn change clears the flag; then the opponent's pull shows again, its y clamped.
    power->IsTimeOutReceiveAndResetStick = false;
    stick->SetStickPositionValue();
    power->StickPullForOpponent({3, -500, 0}, -250);
    EXPECT_FLOAT_EQ(handleY(), StickDragController::kMinY);
    EXPECT_FLOAT_EQ(power->stickValue, 0.7f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    power->StickPullForOpponent({nan, 0, 0}, -104);
    EXPECT_FLOAT_EQ(power->stickValue, 0.7f) << "a malformed pull is dropped";
}

TEST_F(PowerDrag, OpponentTouchAndReleaseOfTheWidget) {
    gpc().OnHitCueCollisionName = "3";
    gpc().SetBallsToIsTrigger(true);
    power->OnMouseDownOnStickForOponent();
    EXPECT_TRUE(stick->IsStickPulling);
    EXPECT_FALSE(ball(1).isTrigger());
    power->StickPullForOpponent({0, -200, 0}, -200);
    power->StickUpForOpponent();
    EXPECT_FALSE(stick->IsStickPulling);
    EXPECT_FALSE(power->moving);
    EXPECT_FLOAT_EQ(power->dragStarFrom, 0.0f);
    EXPECT_FLOAT_EQ(handleY(), StickDragController::kRestY);
}

TEST_F(PowerDrag, TheWidgetOnScreenPullsAndStrikes) {
    aim({1, 0, 0});
    frames(1);
    // The handle on the overlay canvas: its world position is its screen position.
    const engine::Vector3 h = power->stick->transform().position();
    Vector2 finger{h.x, h.y};
    press(finger);
    frames(1);
    EXPECT_TRUE(stick->IsStickPulling) << "the press reaches the widget";
    for (int i = 0; i < 12; ++i) {
        finger.y -= 20;
        moveTo(finger);
        frames(1);
    }
    EXPECT_TRUE(power->moving);
    EXPECT_LT(handleY(), -200.0f);
    const float p = power->stickValue;
    ASSERT_GT(p, 0.4f);
    lift(finger);
    frames(1);
    EXPECT_FLOAT_EQ(handleY(), StickDragController::kRestY);
    EXPECT_GT(bodyOf("CueBall").speed(), 0.0f);
    EXPECT_NEAR(bodyOf("CueBall").velocity().normalized().x, 1.0f, 1e-4f) << "struck along the aim";
}

} // namespace
} // namespace shottest
