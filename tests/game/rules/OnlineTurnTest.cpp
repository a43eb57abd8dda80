// The shooter's turn decision in a match against another player: the other device (a fake peer)
// reports its replay at rest, the rules keep or pass the turn with the ball-in-hand flag, and the
// table report goes to the backend (a fake that records the requests).
#include "RulesFixture.h"

#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"
#include "game/table/CueBall.h"

#include <algorithm>

using platform::Json;

namespace rulestest {
namespace {

using platform::Json;

class OnlineTurn : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        if (HasFatalFailure()) return;
        newMatch();
    }
    void newMatch() {
        startMatch(game::GameMode::Cash, false);
        connectFakeBackend();
        // The room owner takes the first turn; the break is behind us.
        room().SetMyTurn(false);
        room().SetMyTurn(false);
        ASSERT_EQ(game::UserController::Inst->turnCount, 2);
        room().SentEvents.clear();
        backend->sent.clear();
    }
    /// The other device's replay came to rest (relayed "BALLSTABLE").
    void peerAtRest() { room().OnOpponentBallStopedEventRecieved(Json{{"uid", "opp"}}); }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::any_of(v.begin(), v.end(), [&](const std::string& x) { return x == s; });
    }
};

TEST_F(OnlineTurn, KeepsOrPassesWithTheBallInHandFlagAndReportsTheTable) {
    struct Case {
        const char* what;
        int solidOwner; // -1: groups open
        int firstBall;
        std::vector<int> drops;
        bool pass, ballInHand;
        const char* message; // "" for none
    } cases[] = {
        {"legal pot keeps the table", -1, 3, {3}, false, false, ""},
        {"contact but no rail", -1, 3, {}, true, true, "No balls hit the rail."},
        {"no contact, groups open", -1, 0, {}, true, true, "You failed to hit a ball."},
        {"no contact, solids owner", 0, 0, {}, true, true, "You Failed to hit Solid ball."},
        {"no contact, stripes owner", 1, 0, {}, true, true, "You Failed to hit Stripe ball."},
        {"wrong group first", 0, 12, {}, true, true, "You need to hit solid ball."},
        {"only the other group potted", 0, 3, {12}, true, false, ""},
        {"cue ball potted", -1, -1, {}, true, true, "You Pot the CueBall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newMatch();
        if (c.solidOwner >= 0) {
            gpc().solid = c.solidOwner;
            gpc().stripes = 1 - c.solidOwner;
            gpc().IsBallDecided = true;
        }
        takeFooters();
        shoot(c.firstBall, c.drops, 0.12f);
        ASSERT_TRUE(settleTable(30.0, false));
        // The shooter waits for the other device before deciding.
        EXPECT_TRUE(game::UserController::Inst->IsHitCue);
        EXPECT_EQ(room().lastEvent(2), nullptr);
        EXPECT_EQ(room().lastEvent(3), nullptr);
        EXPECT_EQ(backend->count("TURNPASS"), 0);

        peerAtRest();
        const auto* turnEvent = room().lastEvent(c.pass ? 3 : 2);
        ASSERT_NE(turnEvent, nullptr);
        EXPECT_EQ(turnEvent->payload, Json(c.ballInHand));
        EXPECT_EQ(room().lastEvent(c.pass ? 2 : 3), nullptr);
        EXPECT_EQ(room().isServer, !c.pass);
        EXPECT_EQ(game::UserController::Inst->current_Turn, c.pass ? 1 : 0);
        EXPECT_EQ(lastJudged().turnPassed, c.pass);
        EXPECT_EQ(lastJudged().ballInHand, c.ballInHand);
        EXPECT_FALSE(gpc().IsCueBallMovable); // the flag went with the hand-over
        const auto shown = takeFooters();
        if (*c.message) {
            EXPECT_TRUE(has(shown, c.message)) << testing::PrintToString(shown);
        }

        const Json* report = backend->last("TURNPASS");
        ASSERT_NE(report, nullptr);
        const Json& d = (*report)["data"];
        EXPECT_EQ(d["tid"], c.pass ? "opp" : "me");
        EXPECT_EQ(d["isballdecided"], gpc().IsBallDecided);
        ASSERT_EQ(d["finalballposlist"].size(), 16u);
        EXPECT_EQ(d["finalballposlist"][0]["ballName"], "CueBall");
        EXPECT_EQ(d["finalballposlist"][1]["ballName"], "1");
        EXPECT_EQ(d["potedballList"].size(), c.drops.size());
        EXPECT_EQ(d["solidballList"].size() + d["stripesballList"].size() + c.drops.size(), 14u);

        // The same rest reported again (room event and backend both) decides nothing more.
        const std::size_t events = room().SentEvents.size();
        peerAtRest();
        room().OnOpponentBallStoped();
        EXPECT_EQ(room().SentEvents.size(), events);
        EXPECT_EQ(backend->count("TURNPASS"), 1);
    }
}

TEST_F(OnlineTurn, GroupsAreDecidedByTheShooterAndToldToThePeer) {
    shoot(11, {11}, 0.12f);
    ASSERT_TRUE(settleTable(30.0, false));
    EXPECT_TRUE(gpc().IsBallDecided);
    EXPECT_EQ(gpc().groupOwner(false), 0);
    EXPECT_EQ(gpc().groupOwner(true), 1);
    const auto* told = room().lastEvent(15);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->payload, Json(11));
    // The watcher's side of the same decision.
    gpc().IsBallDecided = false;
    game::UserController::Inst->current_Turn = 1;
    gpc().DecideBallForOpponent(11);
    EXPECT_EQ(gpc().groupOwner(false), 1);
    gpc().DecideBallForOpponent(8); // not a group ball: dropped
    EXPECT_EQ(gpc().groupOwner(false), 1);
}

TEST_F(OnlineTurn, WinnerIsReportedToTheBackend) {
    gpc().solid = 1;
    gpc().stripes = 0;
    gpc().IsBallDecided = true;
    gpc().StripesBall_List.clear();
    gpc().AllPotedBall_List.push_back(&ball(9));
    game::UserController::Inst->UserList[0]->can8BallStrike = true;
    shoot(8, {8}, 0.12f);
    ASSERT_TRUE(settleTable(30.0, false));
    EXPECT_EQ(gpc().Result, game::MatchResult::Won);
    EXPECT_TRUE(gpc().IsWinnerDecided);
    const Json* wd = backend->last("WD");
    ASSERT_NE(wd, nullptr);
    EXPECT_EQ((*wd)["data"]["uid"], "me");
}

} // namespace
} // namespace rulestest
