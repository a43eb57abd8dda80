// In a match against another player only the shooter's device takes the controls.
#include "ShotSceneFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/ShotContext.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "game/table/CueBall.h"

namespace shottest {
namespace {

using engine::Vector2;
using engine::Vector3;

// Both tests depend on this device not holding the turn: the first tries local input, which must
// be refused, and the second makes the opponent calls, which must still work.
class CashWatcher : public ShotSceneFixture {
  protected:
    void SetUp() override {
        ShotSceneFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // code below would go on with a half-built scene.
        if (HasFatalFailure()) return;
        // A cash match in which this device watches.
        engine::GameObject* managers = app().scenes().activeScene()->createObject("MatchManagers");
        managers->addComponent<game::TabrixController>();
        managers->addComponent<game::TabrixRoomManager>()->isServer = false;
        // If the setup no longer makes this device a watcher, the test stops here and not at a
        // confusing gesture check later.
        ASSERT_TRUE(game::shot::isCash());
        ASSERT_FALSE(game::shot::holdsTurn());
    }
};

TEST_F(CashWatcher, NeitherRotatesNorPullsNorPicksUpTheCueBall) {
    const float yaw = aimYaw();
    Vector2 s = screenOf(stick->transform().position() + Vector3{0, 0, 3});
    press(s);
    frames(2);
    // Six steps of 25 pixels with a frame after each make a 150-pixel sideways drag.
    for (int i = 0; i < 6; ++i) {
        s.x += 25;
        moveTo(s);
        frames(1);
    }
    EXPECT_FLOAT_EQ(aimYaw(), yaw);
    EXPECT_FALSE(stick->displayTouched);
    lift(s);
    frames(1);

    // The handlers are called directly, so the refusal has to come from them and not from a press
    // that missed the widget.
    power->OnMouseDownStick();
    power->OnMouseDragStick();
    EXPECT_FALSE(stick->IsStickPulling);
    EXPECT_FALSE(power->moving);
    power->OnMouseUpStick();
    frames(1);
    EXPECT_FLOAT_EQ(bodyOf("CueBall").speed(), 0.0f);

    inHand->transform().setPosition(cue().transform().position());
    // The ball is offered on purpose: with the touch target enabled, only the missing turn can
    // keep the drag from starting.
    inHand->EnableObjectForTouch(true);
    press(screenOf(cue().transform().position()));
    frames(2);
    EXPECT_FALSE(inHand->dragging);
    EXPECT_FALSE(inHand->IsBallDragging);
}

TEST_F(CashWatcher, FollowsTheShootersStickThroughRoomEvents) {
    stick->RotateOponentStick(engine::Quaternion::euler(0, 40, 0));
    power->OnMouseDownOnStickForOponent();
    // A handle at y -220 stands for a power of 0.6, which draws the stick 3 units back from
    // stickStartPos.
    power->StickPullForOpponent({0, -220, 0}, -220);
    EXPECT_NEAR(aimYaw(), 40.0f, 1e-3f);
    EXPECT_TRUE(stick->IsStickPulling);
    EXPECT_FLOAT_EQ(power->stickValue, 0.6f);
    EXPECT_NEAR(Vector3::distance(stick->transform().position(), stick->stickStartPos), 3.0f, 1e-4f);
    power->StickUpForOpponent();
    EXPECT_FALSE(stick->IsStickPulling);
}

} // namespace
} // namespace shottest
