// Eight-ball on the practice table: groups, the 8 and its re-spot, the potted cue ball, the end.
#include "RulesFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

#include <algorithm>

namespace rulestest {
namespace {

using engine::Vector3;
using game::MatchResult;

// Plays eight-ball shots in practice matches and checks how the rules judge them. The fixture
// opens a fresh match before a test body runs. In the usual path, shoot names the first ball
// struck and the balls to drop, settle lets the shot finish, and the assertions then read
// lastJudged() and the controller behind gpc(). Break tests strike the rack themselves and put a
// ball at a pocket after the first contact. Other tests edit the controller's lists or owners
// directly and call one rule method.
class EightBall : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check a match would start on a half-built scene.
        if (HasFatalFailure()) return;
        startMatch(game::GameMode::Practice, false);
    }
    /// Potting ball `n` (the ball struck first) assigns the groups: stripes for the player.
    void decideGroups(int n = 10) {
        // The ball struck first is also the ball that drops, so the shot is a plain pot with no
        // foul mixed in.
        shoot(n, {n});
        ASSERT_TRUE(settle());
        ASSERT_TRUE(gpc().IsBallDecided);
    }
    // A ball without a renderer counts as hidden, the same as one whose renderer is switched off.
    bool visible(int n) const {
        auto* r = ball(n).gameObject().getComponent<engine::MeshRenderer>();
        return r && r->enabled;
    }
    // Matches on a fragment, so callers need not repeat the full message. An empty list gives
    // false.
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::any_of(v.begin(), v.end(),
                           [&](const std::string& x) { return x.find(s) != std::string::npos; });
    }
};

TEST_F(EightBall, BreakNeverAssignsGroupsTheFirstLaterPotDoesStripesForThePlayer) {
    aimAt(positionOf("1"));
    strike(0.6f);
    // The 3 may move only after the cue ball has touched something; its drop then belongs to the
    // break shot and is judged with it.
    ASSERT_TRUE(runUntil([&] { return !cue().CueBallColliderObjs.empty(); }, 2.0));
    const Vector3 g = pocket("Goal_TopMiddle");
    place("3", g.x, g.z);
    ASSERT_TRUE(settle(40.0));
    EXPECT_NE(std::find(lastJudged().potted.begin(), lastJudged().potted.end(), "3"),
              lastJudged().potted.end());
    EXPECT_FALSE(gpc().IsBallDecided);
    EXPECT_FALSE(gpc().groupOwner(true).has_value());
    EXPECT_EQ(lastJudged().turnCount, 2);

    // A solid decides, yet practice always gives the player stripes.
    clearTableExcept({5});
    shoot(5, {5});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(gpc().IsBallDecided);
    // The argument is true for solids and false for stripes, and the result is a seat index.
    // Stripes thus belong to seat 0, the player, although the 5 was potted.
    EXPECT_EQ(gpc().groupOwner(false), 0);
    EXPECT_EQ(gpc().groupOwner(true), 1);
    // The player's panel lists the stripes still on the table.
    engine::GameObject* panel = find("UserPotedBalls_Bg");
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->childCount(), 1u);
    // A panel entry either wraps its icon in a child or is the icon itself, hence the fallback.
    engine::GameObject* first = panel->child(0)->child(0) ? panel->child(0)->child(0) : panel->child(0);
    EXPECT_EQ(first->getComponent<engine::Image>()->spriteName(), "9");
    EXPECT_EQ(first->transform().localScale(), Vector3::one());
}

TEST_F(EightBall, EightFirstIsRespottedAndTheGameGoesOn) {
    // The 3 is struck first, so the contact is legal and the dropped 8 is the first ball potted in
    // the match.
    shoot(3, {8});
    ASSERT_TRUE(settle());
    EXPECT_EQ(gpc().Result, MatchResult::Unfinished);
    EXPECT_TRUE(gpc().AllPotedBall_List.empty());
    EXPECT_TRUE(onTable(8));
    EXPECT_TRUE(visible(8));
    const Vector3 p = positionOf("8");
    EXPECT_NEAR(p.x, 5.9f, 1e-3f);
    EXPECT_NEAR(p.y, 6.0f, 1e-3f);
    EXPECT_NEAR(p.z, -1.0f, 1e-3f);
    EXPECT_FALSE(gpc().IsBallDecided); // the 8 decides nothing
}

// A spot blocked all along its line: the search moves on to the next line, in bounded time, and
// the 8 always ends on the table and visible.
TEST_F(EightBall, RespotOfABlockedSpotEndsPlacedAndVisible) {
    // Fifteen balls on the fifteen tries of the spot's own line (x 5.9).
    std::vector<std::string> blockers;
    for (int n = 1; n <= 15; ++n)
        if (n != 8) blockers.push_back(std::to_string(n));
    // Fourteen balls without the 8 would leave one try open. The cue ball makes fifteen, matching
    // the entries of zs that the loop reads by the same index.
    blockers.push_back("CueBall");
    // The tries step by 0.61 from -1.0 up to 3.27, then wrap to -5.3 and climb to -1.64.
    const float zs[] = {-1.0f, -0.39f, 0.22f,  0.83f,  1.44f,  2.05f,  2.66f, 3.27f,
                        -5.3f, -4.69f, -4.08f, -3.47f, -2.86f, -2.25f, -1.64f};
    for (std::size_t i = 0; i < blockers.size(); ++i)
        place(blockers[i], 5.9f, zs[i]);
    // Starting far away and hidden, the 8 can pass the checks below only if the sequence both
    // places it and shows it.
    place("8", -40.0f, 40.0f);
    ball(8).setVisible(false);
    gpc().startSequence(gpc().RePose8BallOnTable(), "RePose8BallOnTable");
    ASSERT_TRUE(runUntil([&] { return positionOf("8").y < 7.0f; }, 20.0));
    const Vector3 p = positionOf("8");
    EXPECT_TRUE(visible(8));
    EXPECT_NEAR(p.y, 6.0f, 1e-3f);
    // The next line lies one step of 0.61 lower in x, at 5.29. That step exceeds the 0.5 that two
    // balls need between centres.
    EXPECT_NEAR(p.x, 5.9f - 0.61f, 1e-3f);
    for (const auto& b : blockers)
        EXPECT_GE(Vector3::distance(p, positionOf(b)), 0.5f) << b;
    // The marker is back for the next re-spot.
    EXPECT_NEAR(positionOf("NewEightBall").z, -1.0f, 1e-3f);
}

TEST_F(EightBall, EarlyEightLosesAfterTwoSecondsWithoutItsMessage) {
    decideGroups();
    // Drops the messages shown so far, so the last check sees just those of the losing shot.
    takeFooters();
    shoot(11, {8});
    // The group-deciding pot was judged first, so a count of 2 marks the moment this shot is
    // judged, where the delay is measured from.
    ASSERT_TRUE(runUntil([&] { return judgedShots() >= 2; }, 30.0));
    EXPECT_EQ(gpc().Result, MatchResult::Unfinished);
    // The two waits bracket the delay: still unfinished after 1.8 seconds, lost by 2.2.
    runFor(1.8);
    EXPECT_EQ(gpc().Result, MatchResult::Unfinished);
    runFor(0.4);
    EXPECT_EQ(gpc().Result, MatchResult::Lost);
    EXPECT_FALSE(has(takeFooters(), "8 ball early"));
}

TEST_F(EightBall, EightWithTheCueBallLoses) {
    decideGroups();
    // A first ball of -1 stands for potting the cue ball; the 8 drops in the same shot.
    shoot(-1, {8});
    ASSERT_TRUE(settle());
    EXPECT_EQ(gpc().Result, MatchResult::Lost);
    EXPECT_TRUE(lastJudged().cuePotted);
}

TEST_F(EightBall, GroupsOpenAndTheEightAfterAnotherPotLoses) {
    // Potted during the break: the groups stay open, the 8 is no longer first.
    aimAt(positionOf("1"));
    strike(0.6f);
    ASSERT_TRUE(runUntil([&] { return !cue().CueBallColliderObjs.empty(); }, 2.0));
    const Vector3 g = pocket("Goal_TopMiddle");
    place("4", g.x, g.z);
    ASSERT_TRUE(settle(40.0));
    clearTableExcept({});
    // A first ball of 0 means no object ball is struck. The 4 already went down in the break, so
    // this 8 is not re-spotted.
    shoot(0, {8});
    ASSERT_TRUE(settle());
    EXPECT_EQ(gpc().Result, MatchResult::Lost);
}

TEST_F(EightBall, ClearingTheGroupThenTheEightWins) {
    decideGroups(9);
    // With the 9 gone, two shots of three balls empty the group of seven.
    shoot(10, {10, 11, 12});
    ASSERT_TRUE(settle());
    shoot(13, {13, 14, 15});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(gpc().StripesBall_List.empty());
    // Seat 0 must hold this permission before the next shot, which strikes the 8 first and would
    // otherwise be a wrong ball.
    EXPECT_TRUE(game::UserController::Inst->UserList[0]->can8BallStrike);
    EXPECT_EQ(gpc().Result, MatchResult::Unfinished);
    shoot(8, {8});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(lastJudged().wrongBall);
    EXPECT_EQ(gpc().Result, MatchResult::Won);
}

// The potted cue ball rides the rail, then comes back on its spot, or in hand when a ball is there.
TEST_F(EightBall, PottedCueBallReturnsByTheRailThenOnItsSpotOrInHand) {
    for (bool spotTaken : {false, true}) {
        SCOPED_TRACE(spotTaken);
        startMatch(game::GameMode::Practice, false);
        clearTableExcept({5});
        // The cue ball's spot is at x -5.2, z -1.0. The 5 either covers it or stands well clear at
        // x 0.
        place("5", spotTaken ? -5.2f : 0.0f, -1.0f);
        shoot(-1, {});
        // The rail ride is a passing state, so it is caught before settle runs beyond it.
        ASSERT_TRUE(runUntil([&] { return gpc().IsCueBallOnGrill; }, 3.0));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(gpc().IsNewBallCreated);
        EXPECT_TRUE(lastJudged().cuePotted);
        EXPECT_TRUE(lastJudged().ballInHand);
        // The ball is in hand in both cases; what differs is whether it rests on the spot or is
        // already being dragged.
        EXPECT_TRUE(gpc().IsCueBallMovable);
        EXPECT_FALSE(cue().IsCueBallPoted);
        if (!spotTaken) {
            EXPECT_LT(Vector3::distance(positionOf("CueBall"), {-5.2f, 6.0f, -1.0f}), 1e-3f);
            EXPECT_FALSE(game::CueBallMoveHandler::Inst->IsBallDragging);
        } else {
            EXPECT_TRUE(game::CueBallMoveHandler::Inst->IsBallDragging);
        }
    }
}

TEST_F(EightBall, RuleMessagesStayHiddenInPracticeTutorialTextsShow) {
    EXPECT_TRUE(has(takeFooters(), "Drag On Table to Rotate Stick"));
    decideGroups();
    shoot(3, {}); // the player owns stripes: a foul
    ASSERT_TRUE(settle());
    EXPECT_TRUE(lastJudged().wrongBall);
    EXPECT_TRUE(lastJudged().ballInHand);
    // Taking the messages empties the list, so both checks share one copy.
    const auto shown = takeFooters();
    EXPECT_FALSE(has(shown, "need to hit"));
    EXPECT_FALSE(has(shown, "CueBall In Hand"));
    shoot(-1, {});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(has(takeFooters(), "Pot the CueBall"));
}

TEST_F(EightBall, GroupClearedBeforeTheGroupsAreAssignedWaitsForItsOwner) {
    auto& g = gpc();
    g.SolidBall_List.clear();
    g.CheckIfUserOn8ball(); // owner 3: nobody to tell
    // The notice stays pending while the group has no owner. The second call, made once seats are
    // set, raises it and gives seat 0 the 8.
    EXPECT_FALSE(g.IsSolidUserInstructed);
    for (auto* seat : game::UserController::Inst->UserList)
        EXPECT_FALSE(seat->can8BallStrike);
    g.solid = 0;
    g.stripes = 1;
    g.IsBallDecided = true;
    g.CheckIfUserOn8ball();
    EXPECT_TRUE(g.IsSolidUserInstructed);
    EXPECT_TRUE(game::UserController::Inst->UserList[0]->can8BallStrike);
    EXPECT_FALSE(game::UserController::Inst->UserList[1]->can8BallStrike);
}

TEST_F(EightBall, GroupPanelShowsEachRemainingBallOnceWithinItsIcons) {
    auto& g = gpc();
    g.solid = 0;
    g.stripes = 1;
    g.IsBallDecided = true;
    // A rejoin list with repeats, a stripe and more entries than the panel has icons.
    g.SolidBall_List = {&ball(2), &ball(2), &ball(12), &ball(1), &ball(3),
                        &ball(4), &ball(5), &ball(6),  &ball(7), &ball(3)};
    // Ten entries come down to seven: the second 2, the second 3 and the striped 12 are left out.
    g.UpdateSolidBallListToShow();
    engine::GameObject* panel = find("UserPotedBalls_Bg");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < panel->childCount(); ++i) {
        engine::GameObject* e = panel->child(i);
        engine::GameObject* icon = e->child(0) ? e->child(0) : e;
        // Full scale marks an icon in use; the others are skipped.
        if (icon->transform().localScale() == Vector3::one())
            shown.push_back(icon->getComponent<engine::Image>()->spriteName());
    }
    // The order is that of first appearance in the list, so the 2 stays ahead of the 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "3", "4", "5", "6", "7"}));
}

// A whole game: the break, then every stripe, then the 8.
TEST_F(EightBall, PracticeGamePlaysToItsEnd) {
    aimAt(positionOf("1"));
    strike(0.8f);
    ASSERT_TRUE(settle(40.0));
    for (int n = 9; n <= 15 && gpc().Result == MatchResult::Unfinished; ++n) {
        // Stripes that fell in the break are skipped.
        if (!onTable(n)) continue;
        clearTableExcept({n});
        shoot(n, {n});
        ASSERT_TRUE(settle()) << n;
    }
    // Any stripe left here would make the next shot an early 8 and lose the match.
    ASSERT_TRUE(gpc().StripesBall_List.empty());
    clearTableExcept({8});
    shoot(8, {8});
    ASSERT_TRUE(settle());
    EXPECT_EQ(gpc().Result, MatchResult::Won);
}

} // namespace
} // namespace rulestest
