// Nine-ball on the practice table: the lowest-ball rule, the 9 that wins and the 9 that comes back.
#include "RulesFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

namespace rulestest {
namespace {

using engine::Vector3;
using game::MatchResult;

// Plays nine-ball practice shots and checks that the lowest ball must be struck first and that the
// 9 wins only on a legal shot. Shots are struck or set up through the fixture and run to rest,
// after which the tests read the judged shot, the match result and the nine-ball controller's
// remaining balls. CurrentLowestBall ties these together: it decides which first contact is legal
// and has to advance as balls go down.
class NineBall : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        if (HasFatalFailure()) return;
        startMatch(game::GameMode::Practice, true);
    }
    game::NineBallPoolGameController& nine() const { return *game::NineBallPoolGameController::Inst; }
    // The height limit of 6.1 sits just above the resting height of 6.0, so a 9 still held above
    // the table does not count as back.
    bool nineBack() const {
        auto* r = ball(9).gameObject().getComponent<engine::MeshRenderer>();
        // The 9 never leaves the lists of nine-ball: back on the table means no longer potted.
        return !ball(9).IsBallPoted && r && r->enabled && positionOf("9").y < 6.1f;
    }
};

TEST_F(NineBall, RackAndListsHoldNineBalls) {
    EXPECT_EQ(gpc().BallList.size(), 9u);
    EXPECT_EQ(gpc().AllBallList.size(), 10u);
    EXPECT_EQ(nine().AvailableBalls.size(), 9u);
    EXPECT_EQ(nine().CurrentLowestBall, 1);
    EXPECT_NEAR(positionOf("9").x, 5.9f, 1e-3f);
    // The 10 remains in the scene, so find still returns it, but it is inactive.
    EXPECT_FALSE(find("10")->activeSelf());
}

TEST_F(NineBall, FirstContactWithAHigherBallIsAFoul) {
    shoot(3, {});
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastJudged().firstContact, "3");
    EXPECT_TRUE(lastJudged().wrongBall);
    EXPECT_TRUE(lastJudged().ballInHand);
    // The lowest ball is what counts: with the 1 and 2 gone the 3 is legal.
    nine().RemovePotedBallFormList("1");
    nine().RemovePotedBallFormList("2");
    // The balls were removed outside a shot, so the test refreshes the field itself; the lowest is
    // now 3.
    nine().CurrentLowestBall = nine().GetLowestBall();
    shoot(3, {});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(lastJudged().wrongBall);
}

TEST_F(NineBall, LegalNineWinsOnTheBreak) {
    aimAt(positionOf("1"));
    strike(0.6f);
    // Waiting for contact lets the 1 be recorded as the first ball before the 9 is moved to the
    // pocket.
    ASSERT_TRUE(runUntil([&] { return !cue().CueBallColliderObjs.empty(); }, 2.0));
    const Vector3 g = pocket("Goal_TopMiddle");
    place("9", g.x, g.z);
    ASSERT_TRUE(settle(40.0));
    EXPECT_EQ(lastJudged().firstContact, "1");
    EXPECT_EQ(gpc().Result, MatchResult::Won);
}

TEST_F(NineBall, LegalNineWinsLater) {
    // A combination: the 1 is struck first, which is legal, and the 9 drops.
    shoot(1, {9});
    ASSERT_TRUE(settle());
    EXPECT_EQ(gpc().Result, MatchResult::Won);
}

TEST_F(NineBall, NineAfterAFoulOrWithTheCueBallComesBack) {
    // Striking the 4 while the 1 is lowest is a foul; -1 pots the cue ball along with the 9.
    struct Case {
        const char* what;
        int firstBall;
    } cases[] = {{"foul", 4}, {"with the cue ball", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startMatch(game::GameMode::Practice, true);
        shoot(c.firstBall, {9});
        ASSERT_TRUE(settle());
        EXPECT_EQ(gpc().Result, MatchResult::Unfinished);
        EXPECT_TRUE(nineBack());
        EXPECT_TRUE(lastJudged().ballInHand);
        EXPECT_EQ(nine().AvailableBalls.size(), 9u);
        EXPECT_EQ(nine().CurrentLowestBall, 1);
    }
}

TEST_F(NineBall, PracticeGamePlaysToItsEnd) {
    aimAt(positionOf("1"));
    strike(0.8f);
    ASSERT_TRUE(settle(40.0));
    if (gpc().Result == MatchResult::Won) return; // the 9 went down legally on the break
    // The 9 is left out of the loop because potting it legally ends the match.
    for (int n = 1; n <= 8; ++n) {
        if (!onTable(n)) continue;
        EXPECT_EQ(nine().CurrentLowestBall, n);
        // The other balls are parked away from the table at separate x values, -41 for the 1 to
        // -49 for the 9, so they cannot be struck before n or overlap.
        for (int other = 1; other <= 9; ++other)
            if (other != n && onTable(other)) place(std::to_string(other), -40.0f - other, 40.0f);
        shoot(n, {n});
        ASSERT_TRUE(settle()) << n;
        EXPECT_FALSE(lastJudged().wrongBall) << n;
    }
    EXPECT_EQ(nine().GetLowestBall(), 9);
    EXPECT_EQ(nine().CurrentLowestBall, 9);
    shoot(9, {9});
    ASSERT_TRUE(settle());
    EXPECT_EQ(gpc().Result, MatchResult::Won);
}

} // namespace
} // namespace rulestest
