// What the balls report to the rules, for the paths no rule scenario reads back: the first-ball
// rule on the device that does not hold the turn, and a nine-ball pot's panel icon.
#include "RulesFixture.h"

#include "engine/scene/GameObject.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

#include <algorithm>

namespace rulestest {
namespace {

using engine::Vector3;

class TableRules : public RulesFixture {};

// Online, only the shooter's device judges the first contact; the other device still marks the
// shot's check as done, so that it does not run later in the shot.
TEST_F(TableRules, FirstBallRuleIsJudgedByTheDeviceHoldingTheTurnOnly) {
    for (const bool holdsTurn : {true, false}) {
        SCOPED_TRACE(holdsTurn ? "shooter" : "watcher");
        startMatch(game::GameMode::Cash, false);
        connectFakeBackend();
        room().isServer = holdsTurn;
        gpc().solid = 0;
        gpc().stripes = 1;
        gpc().IsBallDecided = true;
        shoot(12, {}); // the solids' owner strikes a stripe first
        ASSERT_TRUE(runUntil([&] { return cue().IsBallCollisionChecked; }, 2.0));
        EXPECT_EQ(gpc().IsHitedWrongBall, holdsTurn);
        EXPECT_EQ(gpc().IsCueBallMovable, holdsTurn);
    }
}

// A nine-ball pot takes the ball's icon off the panel; a ball other than the 9 leaves play, the 9
// stays in play and is the game-deciding ball.
TEST_F(TableRules, NineBallPotClearsItsIconAndLeavesPlayUnlessItIsTheNine) {
    auto iconShown = [](const char* name) {
        engine::GameObject* panel = engine::GameObject::find("NineBallToShow");
        engine::GameObject* entry = panel ? panel->findChild(name) : nullptr;
        engine::GameObject* icon = entry ? entry->findChild("ball") : nullptr;
        return icon && !(icon->transform().localScale() == Vector3::zero());
    };
    auto inPlay = [](int n) {
        const auto& balls = game::NineBallPoolGameController::Inst->AvailableBalls;
        return std::any_of(balls.begin(), balls.end(), [n](const game::Ball* b) { return b->number() == n; });
    };
    startMatch(game::GameMode::Practice, true);
    ASSERT_TRUE(iconShown("2") && iconShown("9"));
    shoot(1, {2, 9});
    ASSERT_TRUE(runUntil([&] { return ball(2).IsBallTouch_Bottom && ball(9).IsBallTouch_Bottom; }, 5.0));
    EXPECT_FALSE(iconShown("2"));
    EXPECT_FALSE(iconShown("9"));
    EXPECT_TRUE(iconShown("3"));
    EXPECT_FALSE(inPlay(2));
    EXPECT_TRUE(inPlay(9));
    EXPECT_TRUE(gpc().IsFinalBallPoted);
}

} // namespace
} // namespace rulestest
