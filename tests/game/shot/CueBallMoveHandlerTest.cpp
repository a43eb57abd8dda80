// Ball in hand: press, drag within the area, drop over the cloth or refused over a ball, and the
// opponent's view of it.
#include "ShotSceneFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/rules/GamePlayController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/StickController.h"
#include "game/table/CueBall.h"

#include <limits>

namespace shottest {
namespace {

using engine::Vector2;
using engine::Vector3;
using game::CueBallMoveHandler;

class BallInHand : public ShotSceneFixture {
  protected:
    void SetUp() override {
        ShotSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        clearTableExcept({5});
        place("5", 0.0f, 0.0f);
        place("CueBall", -5.0f, -1.0f);
        frames(1);
        offer();
    }
    /// What the match controller does when the player gets ball in hand.
    void offer() {
        inHand->transform().setPosition(cuePos());
        inHand->EnableObjectForTouch(true);
        inHand->ShowHandOnCueBall(true);
    }
    Vector3 cuePos() const { return cue().transform().position(); }
    bool shown(const char* name) const { return find(name)->activeSelf(); }
    bool aimShown() const { return shown("DummyCueBall") && stick->gameObject().child(0)->activeSelf(); }

    /// Presses on the cue ball and drags it to the world point `to` (x, z).
    void pickUpAndDragTo(float x, float z) {
        finger = screenOf(cuePos());
        press(finger);
        frames(1);
        finger = screenOf({x, 6, z});
        moveTo(finger);
        frames(1);
    }
    void letGo() {
        lift(finger);
        frames(1);
    }
    Vector2 finger{};
};

TEST_F(BallInHand, DragFollowsTheFingerWithinTheTableAndADropOnTheClothIsAccepted) {
    pickUpAndDragTo(-3.0f, -2.0f);
    ASSERT_TRUE(inHand->dragging);
    EXPECT_TRUE(inHand->IsBallDragging);
    EXPECT_FALSE(aimShown()) << "the stick and the aim hide while the ball is held";
    EXPECT_TRUE(shown("BallMoveSprite"));
    EXPECT_FALSE(shown("UserHandSprite"));
    EXPECT_NEAR(cuePos().x, -3.0f, 1e-3f);
    EXPECT_NEAR(cuePos().z, -2.0f, 1e-3f);
    EXPECT_GT(cuePos().y, 6.25f) << "carried above the balls";
    EXPECT_TRUE(inHand->transform().position() == cuePos());

    // Beyond the cushions the ball stops at the limits of the area.
    struct Case {
        Vector3 finger, expected;
    };
    const Case cases[] = {
        {{20, 6, 10}, {CueBallMoveHandler::kMaxX, 0, CueBallMoveHandler::kMaxZ}},
        {{-20, 6, -10}, {CueBallMoveHandler::kMinX, 0, CueBallMoveHandler::kMinZ}},
        {{4, 6, 8}, {4, 0, CueBallMoveHandler::kMaxZ}},
    };
    for (const Case& c : cases) {
        finger = screenOf(c.finger);
        moveTo(finger);
        frames(1);
        EXPECT_NEAR(cuePos().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(cuePos().z, c.expected.z, 1e-3f);
    }

    EXPECT_FALSE(cue().IsCueBallTriggerGoal) << "carried over a pocket mouth, the ball does not drop in";

    finger = screenOf({-3, 6, -2});
    moveTo(finger);
    frames(1);
    letGo();
    EXPECT_FALSE(inHand->dragging);
    EXPECT_FALSE(inHand->IsBallDragging);
    EXPECT_NEAR(cuePos().y, 6.0f, 1e-4f) << "back on the cloth";
    EXPECT_NEAR(cuePos().x, -3.0f, 1e-3f);
    EXPECT_FALSE(shown("BallMoveSprite"));
    EXPECT_TRUE(shown("UserHandSprite")) << "ball in hand stays offered until the strike";
    frames(1);
    EXPECT_TRUE(aimShown());
    EXPECT_TRUE(stick->transform().position() == cuePos());
}

TEST_F(BallInHand, ADropOverABallIsRefusedAndTheBallStaysInHand) {
    pickUpAndDragTo(0.1f, 0.1f); // above ball 5
    const Vector3 held = cuePos();
    letGo();
    EXPECT_FALSE(inHand->dragging);
    EXPECT_TRUE(inHand->IsBallDragging);
    EXPECT_TRUE(cuePos() == held) << "left where it was let go, above the ball";
    frames(3);
    EXPECT_FALSE(aimShown());
    EXPECT_TRUE(bodyOf("5").position() == Vector3(0, 6, 0)) << "the ball below was not disturbed";

    // Press and drag again: now it lands.
    pickUpAndDragTo(-2.0f, 1.0f);
    ASSERT_TRUE(inHand->dragging);
    letGo();
    EXPECT_FALSE(inHand->IsBallDragging);
    EXPECT_NEAR(cuePos().y, 6.0f, 1e-4f);
}

TEST_F(BallInHand, ASecondPressDuringADragChangesNothing) {
    pickUpAndDragTo(-3.0f, -2.0f);
    const Vector3 offset = inHand->OffSet;
    inHand->onPointerDown();
    EXPECT_TRUE(inHand->OffSet == offset);
    EXPECT_TRUE(inHand->dragging);
}

TEST_F(BallInHand, NoPressWithoutTheOffer) {
    inHand->ResetMovementObjs(false);
    EXPECT_FALSE(shown("UserHandSprite"));
    press(screenOf(cuePos()));
    frames(2);
    EXPECT_FALSE(inHand->dragging);
    EXPECT_FALSE(inHand->IsBallDragging);
}

TEST_F(BallInHand, OpponentsDragIsMirroredAndTheBallLandsOnlyWithTheAcceptedDrop) {
    inHand->DragBeginForOpponent();
    EXPECT_TRUE(inHand->IsBallDragging);
    EXPECT_TRUE(shown("BallMoveSprite"));

    inHand->BallDragForOpponent({-1, 6.5f, 2});
    EXPECT_TRUE(cuePos() == Vector3(-1, 6.5f, 2));
    // A peer position is kept to the in-hand area and a malformed one is dropped.
    inHand->BallDragForOpponent({30, 6.5f, -30});
    EXPECT_TRUE(cuePos() == Vector3(CueBallMoveHandler::kMaxX, 6.5f, CueBallMoveHandler::kMinZ));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    inHand->BallDragForOpponent({nan, 6.5f, 0});
    EXPECT_TRUE(cuePos() == Vector3(CueBallMoveHandler::kMaxX, 6.5f, CueBallMoveHandler::kMinZ));

    // Every end of the shooter's drag sets the ball on the cloth here and shows the stick and aim
    // again, so the watcher sees the opponent aim after placing.
    inHand->DragEndForOpponent();
    EXPECT_FALSE(inHand->dragging);
    EXPECT_FALSE(inHand->IsBallDragging);
    EXPECT_NEAR(cuePos().y, 6.0f, 1e-4f);
    EXPECT_TRUE(aimShown());
    // A second drag ends the same way.
    inHand->DragBeginForOpponent();
    EXPECT_TRUE(inHand->IsBallDragging);
    EXPECT_FALSE(aimShown());
    inHand->SetBallOnBaseForOpponent();
    EXPECT_FALSE(inHand->IsBallDragging);
    EXPECT_NEAR(cuePos().y, 6.0f, 1e-4f);
}

TEST_F(BallInHand, ForcedPlacingPutsTheBallInHand) {
    inHand->SetBallForMovement();
    EXPECT_TRUE(inHand->IsBallDragging);
    EXPECT_FALSE(shown("UserHandSprite"));
    EXPECT_TRUE(shown("BallMoveSprite"));
    EXPECT_FALSE(aimShown());
    inHand->ResetMovementObjs(false);
    EXPECT_FALSE(shown("BallMoveSprite"));
}

} // namespace
} // namespace shottest
