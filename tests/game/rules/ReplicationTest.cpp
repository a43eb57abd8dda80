// The shot's replication on the real table: the watcher queues the shooter's snapshots, plays
// them back from a full buffer (or at once from the shooter's resting table, so a short shot
// plays too), keeps its pocketed balls in their pockets and reports its own rest; the shooter
// streams while its table moves and ends with the resting table; the watcher adopts the
// shooter's table report only when all of it reads.
#include "RulesFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/UserController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/TableRules.h"
#include "platform/log/LogCapture.h"

#include <cmath>
#include <limits>

using platform::Json;

namespace rulestest {
namespace {

using engine::Vector3;
using platform::Json;

class Replication : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        if (HasFatalFailure()) return;
        startMatch(game::GameMode::Cash, nineBall());
        connectFakeBackend();
        game::GamePlayController::PlaybackBuffer = game::GamePlayController::kDefaultPlaybackBuffer;
    }
    [[nodiscard]] virtual bool nineBall() const { return false; }
    void TearDown() override {
        game::GamePlayController::PlaybackBuffer = game::GamePlayController::kDefaultPlaybackBuffer;
        RulesFixture::TearDown();
    }
    /// The table as it stands, with the cue ball at `cueAt` moving at `cueVelocity`.
    std::vector<Vector3> snapshot(Vector3 cueAt, Vector3 cueVelocity) {
        std::vector<Vector3> s = gpc().BuildSnapshot();
        s[0] = cueAt;
        s[1] = cueVelocity;
        return s;
    }
    [[nodiscard]] int raised(std::uint8_t code) const {
        int n = 0;
        for (const auto& e : room().SentEvents)
            if (e.code == code) ++n;
        return n;
    }
};

TEST_F(Replication, TheWatcherPlaysFromAFullBufferOrAtOnceFromTheRestingTable) {
    room().SetOpponentTurn(false);
    ASSERT_FALSE(room().isServer);
    const Vector3 cue0 = positionOf("CueBall");
    const Vector3 moving{2, 0, 0};

    // A long shot: nothing plays until the tenth snapshot.
    for (int i = 0; i < 9; ++i)
        gpc().BallSyncronizationForOpponent(snapshot(cue0, moving));
    EXPECT_FALSE(gpc().startMovement);
    gpc().BallSyncronizationForOpponent(snapshot(cue0, moving));
    EXPECT_TRUE(gpc().startMovement);
    EXPECT_TRUE(gpc().opponentShotStart);

    // The next hand-over empties the queue; a shorter buffer is a setting.
    room().SetOpponentTurn(false);
    EXPECT_TRUE(gpc().multiplayerDataArray.empty());
    EXPECT_FALSE(gpc().startMovement);
    game::GamePlayController::PlaybackBuffer = 2;
    gpc().BallSyncronizationForOpponent(snapshot(cue0, moving));
    EXPECT_FALSE(gpc().startMovement);
    gpc().BallSyncronizationForOpponent(snapshot(cue0, moving));
    EXPECT_TRUE(gpc().startMovement);

    // A soft shot that rests within fewer snapshots than the buffer: its resting table starts
    // the replay, the watcher comes to rest where the shooter's table lies and reports it.
    game::GamePlayController::PlaybackBuffer = 10;
    room().SetOpponentTurn(false);
    backend->sent.clear();
    room().SentEvents.clear();
    const Vector3 rested{cue0.x + 1.5f, cue0.y, cue0.z + 0.5f};
    gpc().BallSyncronizationForOpponent(snapshot(cue0 + Vector3{0.5f, 0, 0}, moving));
    EXPECT_FALSE(gpc().startMovement);
    gpc().BallSyncronizationForOpponent(snapshot(rested, {}));
    EXPECT_TRUE(gpc().startMovement);
    const double began = now();
    ASSERT_TRUE(runUntil([&] { return !gpc().opponentShotStart; }, 5.0));
    EXPECT_LT(now() - began, 1.0) << "two snapshots and the rest check, well within the turn";
    const Vector3 at = positionOf("CueBall");
    EXPECT_NEAR(at.x, rested.x, 1e-3f);
    EXPECT_NEAR(at.z, rested.z, 1e-3f);
    EXPECT_EQ(raised(10), 1);
    const char* order[] = {"FINALBALLSPOS", "POTEDBALL", "STRIPSBALL", "SOLIDBALL", "BALLSTABLE"};
    std::vector<std::string> sent;
    for (const Json& r : backend->sent)
        sent.push_back(r.value("en", ""));
    EXPECT_EQ(sent, std::vector<std::string>(std::begin(order), std::end(order)));
}

TEST_F(Replication, AShotThatFailsToReadIsRefusedAndAPocketedBallStaysInItsPocket) {
    room().SetOpponentTurn(false);
    tabrix_test::LogCapture log;
    const Vector3 cue0 = positionOf("CueBall");
    std::vector<Vector3> shortList = snapshot(cue0, {});
    shortList.pop_back();
    std::vector<Vector3> notFinite = snapshot(cue0, {});
    notFinite[4].x = std::numeric_limits<float>::infinity();
    gpc().BallSyncronizationForOpponent(shortList);
    gpc().BallSyncronizationForOpponent(notFinite);
    EXPECT_TRUE(gpc().multiplayerDataArray.empty());
    EXPECT_FALSE(gpc().startMovement);
    EXPECT_EQ(log.errors(), 2);

    // Ball 3 dropped here: the shooter's later snapshot does not pull it back out.
    game::Ball& three = ball(3);
    const Vector3 before = three.transform().position();
    three.IsBallSendForMovement = true;
    std::vector<Vector3> s = snapshot(cue0, {});
    for (std::size_t i = 0; i < gpc().AllBallList.size(); ++i)
        if (gpc().AllBallList[i] == &three.gameObject()) s[3 * i] = before + Vector3{2, 0, 2};
    gpc().BallSyncronizationForOpponent(s);
    frames(20);
    three.IsBallSendForMovement = false;
    EXPECT_NEAR(three.transform().position().x, before.x, 1e-3f);
    EXPECT_NEAR(three.transform().position().z, before.z, 1e-3f);
}

TEST_F(Replication, TheShooterStreamsEverySixteenStepsWhileItsTableMovesAndEndsWithTheRest) {
    room().SetMyTurn(true);
    room().SentEvents.clear();
    gpc().canRun = true; // the finger was lifted from the table after aiming
    aimAt(positionOf("3"));
    const auto steps0 = app().time().fixedStepCount();
    strike(0.4f);
    ASSERT_GT(runUntilRest(30), 0);
    const auto moved = app().time().fixedStepCount() - steps0;
    frames(3);
    std::vector<const game::TabrixRoomManager::RoomEvent*> snaps;
    for (const auto& e : room().SentEvents)
        if (e.code == 5) snaps.push_back(&e);
    ASSERT_GE(snaps.size(), 2u);
    EXPECT_NEAR(static_cast<double>(snaps.size() - 1), static_cast<double>(moved) / 16.0, 1.5);
    // The last one is the resting table: every velocity at most the rest speed.
    const Json& last = snaps.back()->payload;
    ASSERT_EQ(last.size(), gpc().AllBallList.size() * 3);
    for (std::size_t i = 1; i < last.size(); i += 3)
        EXPECT_LE(std::hypot(last[i][0].get<double>(), last[i][2].get<double>()), 0.2 + 1e-6);
}

TEST_F(Replication, TheWatcherAdoptsTheShootersTableOnlyWhenAllOfItReads) {
    room().SetOpponentTurn(false);
    auto& rpm = *game::RoomPlayingManager::Inst;
    auto entry = [](const char* name, Json x, Json y, Json z) {
        Json e = Json::object();
        e["ballName"] = name;
        if (!x.is_null()) e["x"] = x;
        if (!y.is_null()) e["y"] = y;
        if (!z.is_null()) e["z"] = z;
        return e;
    };
    const Vector3 c = positionOf("CueBall");
    const Json good = entry("CueBall", c.x + 1, c.y, c.z);
    Json tooMany = Json::array();
    for (int i = 0; i < 17; ++i)
        tooMany.push_back(good);
    struct Case {
        const char* what;
        Json data;
    } bad[] = {
        {"unknown ball", Json{{"allballs", Json::array({good, entry("16", 0, 6, 0)})}}},
        {"a coordinate missing", Json{{"allballs", Json::array({good, entry("3", 0, Json(), 0)})}}},
        {"a coordinate that is no number", Json{{"allballs", Json::array({good, entry("3", "east", 6, 0)})}}},
        {"more balls than the table has", Json{{"allballs", tooMany}}},
        {"the cue ball among the pots",
         Json{{"allballs", Json::array({good})}, {"potedballList", {"CueBall"}}}},
        {"a pot named twice", Json{{"allballs", Json::array({good})}, {"potedballList", {"3", "3"}}}},
        {"pots not a list", Json{{"allballs", Json::array({good})}, {"potedballList", "3"}}},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        tabrix_test::LogCapture log;
        rpm.CheckAndMatchBallPositions(b.data);
        EXPECT_EQ(log.errors(), 1);
        EXPECT_NEAR(positionOf("CueBall").x, c.x, 1e-4f);
        EXPECT_TRUE(gpc().AllPotedBall_List.empty());
    }

    // No "allballs": nothing moves. A good report: the positions and the shooter's pots.
    rpm.CheckAndMatchBallPositions(Json::object());
    EXPECT_NEAR(positionOf("CueBall").x, c.x, 1e-4f);
    // The cue ball held in a pocket mouth here (and ball 5 dropped here only): both come back to
    // play where the report has them, so this table settles and its next turn is played.
    cue().IsCueBallTriggerGoal = true;
    cue().IsCueBallPoted = true;
    game::Ball& five = ball(5);
    five.IsBallPoted = true;
    five.IsPotAnimationRunning = true;
    five.IsBallSendForMovement = true;
    bodyOf("5").setIsKinematic(true);
    rpm.CheckAndMatchBallPositions(Json{{"allballs", Json::array({good})}, {"potedballList", {"3"}}});
    EXPECT_FALSE(five.IsBallPoted || five.IsPotAnimationRunning || five.IsBallSendForMovement);
    EXPECT_FALSE(bodyOf("5").isKinematic());
    EXPECT_FALSE(gpc().IsAnyBallOnPotAnimation());
    EXPECT_FALSE(cue().IsCueBallTriggerGoal || cue().IsCueBallPoted);
    EXPECT_TRUE(runUntil([&] { return gpc().IsTableAtRest(); }, 2.0));
    EXPECT_NEAR(positionOf("CueBall").x, c.x + 1, 1e-4f);
    ASSERT_EQ(gpc().AllPotedBall_List.size(), 1u);
    EXPECT_TRUE(ball(3).IsBallPoted);
    EXPECT_TRUE(bodyOf("3").isKinematic());
    for (const game::Ball* s : gpc().SolidBall_List)
        EXPECT_NE(s, &ball(3)) << "the group's books follow the pots";
    // No pot list keeps this table's own pots; an empty one says the shooter potted none.
    rpm.CheckAndMatchBallPositions(Json{{"allballs", Json::array()}});
    EXPECT_EQ(gpc().AllPotedBall_List.size(), 1u);
    rpm.CheckAndMatchBallPositions(Json{{"allballs", Json::array()}, {"potedballList", Json::array()}});
    EXPECT_TRUE(gpc().AllPotedBall_List.empty());
    EXPECT_FALSE(ball(3).IsBallPoted);
}

TEST_F(Replication, TheBallInHandTargetFollowsTheCueBallTheReportMoves) {
    // The hand-over (a room event) and the shooter's table report (a backend reply) come by two
    // ways in either order: the target offered on this table's cue ball must end on the cue
    // ball where the report puts it, whichever came first.
    auto& rpm = *game::RoomPlayingManager::Inst;
    auto* hand = game::CueBallMoveHandler::Inst;
    ASSERT_NE(hand, nullptr);
    const Vector3 c = positionOf("CueBall");
    for (const bool handOverFirst : {true, false}) {
        SCOPED_TRACE(handOverFirst ? "hand-over first" : "report first");
        room().SetOpponentTurn(false);
        hand->EnableObjectForTouch(false);
        const float x = c.x + (handOverFirst ? 6.0f : -6.0f);
        const Json report{
            {"allballs", Json::array({Json{{"ballName", "CueBall"}, {"x", x}, {"y", c.y}, {"z", c.z}}})}};
        if (!handOverFirst) rpm.CheckAndMatchBallPositions(report);
        room().SetMyTurn(true);
        if (handOverFirst) rpm.CheckAndMatchBallPositions(report);
        EXPECT_NEAR(positionOf("CueBall").x, x, 1e-4f);
        EXPECT_NEAR(hand->transform().position().x, x, 1e-4f);
        EXPECT_NEAR(hand->transform().position().z, c.z, 1e-4f);
    }
}

TEST_F(Replication, TheShooterDecidesTheTurnOnlyWithItsOwnTableAtRest) {
    // The watcher's replay rests first; this table's cue ball is still on its way to the rail.
    room().SetMyTurn(false);
    ASSERT_TRUE(room().isServer);
    game::UserController::Inst->IsHitCue = true;
    room().dataSent = true;
    gpc().IsCueBallOnGrill = true;
    const int judgedBefore = gpc().LastJudgement.turnCount;
    room().OnOpponentBallStoped();
    EXPECT_TRUE(room().isServer) << "judged with the cue ball on the rail";
    EXPECT_EQ(gpc().LastJudgement.turnCount, judgedBefore);
    // Once it is off the rail, the rest check decides the turn (no pot: it passes).
    gpc().IsCueBallOnGrill = false;
    EXPECT_TRUE(runUntil([&] { return !room().isServer; }, 2.0));
    EXPECT_TRUE(gpc().LastJudgement.turnPassed);
}

class NineBallReplication : public Replication {
  protected:
    [[nodiscard]] bool nineBall() const override { return true; }
};

TEST_F(NineBallReplication, ABallTheReportBringsBackLeavesThePotsAndIsPottedOnceWhenItDropsAgain) {
    room().SetOpponentTurn(false);
    auto& rpm = *game::RoomPlayingManager::Inst;
    game::Ball& four = ball(4);
    auto count = [&] {
        return std::count(gpc().AllPotedBall_List.begin(), gpc().AllPotedBall_List.end(), &four);
    };
    // This table's replay dropped the 4; the shooter's table has it on the cloth.
    game::table_rules::ballPotted(four);
    four.IsBallPoted = true;
    ASSERT_EQ(count(), 1);
    Json available = Json::array();
    for (int n = 1; n <= 9; ++n)
        available.push_back(std::to_string(n));
    const Vector3 at = positionOf("4");
    rpm.CheckAndMatchBallPositions(
        Json{{"allballs", Json::array({Json{{"ballName", "4"}, {"x", at.x}, {"y", at.y}, {"z", at.z}}})},
             {"availableballList", available}});
    EXPECT_FALSE(four.IsBallPoted);
    EXPECT_EQ(count(), 0);
    // It drops again (the report's correction came while it rolled): one pot, one name in the
    // report this table sends, which the other table reads.
    game::table_rules::ballPotted(four);
    game::table_rules::ballPotted(four);
    EXPECT_EQ(count(), 1);
    const Json report = gpc().BuildTableReport("");
    ASSERT_TRUE(report.contains("data"));
    tabrix_test::LogCapture log;
    rpm.CheckAndMatchBallPositions(report["data"]);
    EXPECT_EQ(log.errors(), 0);
}

} // namespace
} // namespace rulestest
