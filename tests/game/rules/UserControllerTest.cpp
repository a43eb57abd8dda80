// Seats, whose turn it is, turn starts and the 30-second ring.
#include "game/match_ui/MatchHudFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lobby/AudioManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"

#include <vector>

namespace {

using game::UserController;
using hudtest::MatchHudFixture;

// Adds nothing of its own to the base fixture, but tests that loop over several cases call SetUp()
// again by hand, so every case must be able to start from a repeated setup.
class UserControllerTest : public MatchHudFixture {};

TEST_F(UserControllerTest, SeatsAreFoundWithTheirRingsAndNameLabels) {
    ASSERT_EQ(users->UserList.size(), 2u);
    EXPECT_EQ(users->UserList[0], &seat(0));
    EXPECT_EQ(users->UserList[1], &seat(1));
    EXPECT_EQ(seat(0).userId, 0);
    EXPECT_EQ(seat(1).userId, 1);
    ASSERT_NE(seat(1).UserName_Text, nullptr);
    EXPECT_EQ(seat(1).UserName_Text->text(), "Opponent");
    ASSERT_NE(seat(0).Timer, nullptr);
    // Seat 0 is also the holder before any grant, so current_Turn alone can't show whether a turn
    // was given; a turnCount of 0 does.
    EXPECT_EQ(users->current_Turn, 0);
    EXPECT_EQ(users->turnCount, 0);
}

TEST_F(UserControllerTest, NextTurnIsOneOnlyForZero) {
    // The input 2 pins the rule down: 1 - 2 would give -1 and (2 + 1) % 2 would give 1, while
    // every value other than 0 must give seat 0.
    for (auto [in, out] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {2, 0}, {3, 0}, {-1, 0}})
        EXPECT_EQ(UserController::NextTurn(in), out) << in;
}

TEST_F(UserControllerTest, PassTurnCountsEveryGrantAndRunsOnlyTheHoldersRing) {
    struct Case {
        std::vector<int> grants;
        int holder;
    };
    const std::vector<Case> cases = {{{0}, 0},    {{1}, 1},    {{0, 1}, 1},
                                     {{1, 0}, 0}, {{0, 0}, 0}, {{0, 1, 1, 0}, 0}};
    // No single grant runs longer than 10 s, but {0, 1, 1, 0} lasts 40 s in all, so a countdown
    // left over from the first grant would run out within the case and show up as a stick reset.
    for (const auto& c : cases) {
        SetUp(); // a fresh screen per case
        SCOPED_TRACE(testing::PrintToString(c.grants));
        for (int g : c.grants) {
            users->PassTurn(g);
            runFor(10.0);
        }
        EXPECT_EQ(users->current_Turn, c.holder);
        // Granting the turn to the seat that already has it counts too: {0, 0} ends with a
        // turnCount of 2.
        EXPECT_EQ(users->turnCount, static_cast<int>(c.grants.size()));
        // Every grant restarts the holder's ring from full: 10 s of 30 are gone.
        EXPECT_NEAR(ring(c.holder), 1.0f - 10.0f / 30.0f, 0.01f);
        EXPECT_TRUE(seat(c.holder).isTimerRunning);
        EXPECT_EQ(ring(1 - c.holder), 0.0f);
        EXPECT_FALSE(seat(1 - c.holder).isTimerRunning);
        EXPECT_FALSE(takeStickReset());
    }
}

TEST_F(UserControllerTest, RingEmptiesAfterThirtySecondsAndResetsTheStickOnceForEitherSeat) {
    for (int holder : {0, 1}) {
        SetUp();
        SCOPED_TRACE(holder);
        users->PassTurn(holder);
        // No frame has run since the grant, so the ring must be filled by PassTurn itself and can
        // be compared exactly.
        EXPECT_EQ(ring(holder), 1.0f);
        runFor(15.0);
        EXPECT_NEAR(ring(holder), 0.5f, 0.01f);
        // 15 + 14.9 = 29.9 s is just short of the limit and the next 0.2 s lead to 30.1 s, which
        // leaves 0.1 s on either side for the frame steps.
        runFor(14.9);
        EXPECT_FALSE(takeStickReset());
        EXPECT_GT(ring(holder), 0.0f);
        runFor(0.2);
        EXPECT_TRUE(takeStickReset());
        EXPECT_EQ(ring(holder), 0.0f);
        EXPECT_FALSE(seat(holder).isTimerRunning);
        // The ring never passes the turn by itself, and it fires only once.
        runFor(60.0);
        EXPECT_FALSE(takeStickReset());
        EXPECT_EQ(users->current_Turn, holder);
        EXPECT_EQ(users->turnCount, 1);
    }
}

TEST_F(UserControllerTest, AStoppedRingNeverFires) {
    for (int how : {0, 1, 2}) { // StopTimer, ResetTimer, the other player's grant
        SetUp();
        SCOPED_TRACE(how);
        users->PassTurn(0);
        runFor(20.0);
        if (how == 0) users->StopTimer(0);
        if (how == 1) users->ResetTimer();
        if (how == 2) users->PassTurn(1);
        // Read before the next frame: stopping empties the ring at once and does not leave it at
        // the third that remained after 20 s.
        EXPECT_EQ(ring(0), 0.0f);
        EXPECT_FALSE(seat(0).isTimerRunning);
        // 20 + 15 = 35 s after the grant to seat 0, past the moment its countdown would have run
        // out.
        runFor(15.0);
        EXPECT_FALSE(takeStickReset());
        if (how == 2) {
            runFor(15.1); // the opponent's ring, started 15 s before, empties on its own time
            EXPECT_TRUE(takeStickReset());
        }
    }
}

TEST_F(UserControllerTest, RegrantingTheTurnReplacesTheRunningCountdown) {
    // Without a shot in between (nothing stops the ring), the earlier countdown must not empty
    // the ring or reset the stick 30 s after the first grant.
    users->PassTurn(0);
    runFor(20.0);
    users->PassTurn(0);
    EXPECT_EQ(ring(0), 1.0f);
    runFor(15.0); // 35 s after the first grant
    EXPECT_FALSE(takeStickReset());
    EXPECT_NEAR(ring(0), 0.5f, 0.01f);
    // 20 + 15 + 15.1 = 50.1 s after the first grant is 30.1 s after the second, so this reset
    // belongs to the second countdown.
    runFor(15.1);
    EXPECT_TRUE(takeStickReset());
    // Two grants must give one reset in total, so another full period has to pass without a second
    // one.
    runFor(30.0);
    EXPECT_FALSE(takeStickReset());
}

TEST_F(UserControllerTest, StoppingAnIdleSeatOnlyEmptiesItsRing) {
    // This seat never had the turn, so the fill is set by hand; stopping must clear it even though
    // no countdown is running.
    seat(1).Timer->setFillAmount(0.7f);
    seat(1).StopTurnAnimation();
    EXPECT_EQ(ring(1), 0.0f);
    EXPECT_FALSE(seat(1).isTimerRunning);
}

TEST_F(UserControllerTest, TurnSoundPlaysOnEveryGrantOnlyWithSoundOn) {
    for (bool soundOn : {true, false}) {
        SetUp();
        audio->SoundOn = soundOn;
        users->PassTurn(1);
        EXPECT_EQ(turnSoundPlaying(), soundOn);
        // Without this pause the first grant's clip could still be playing and hide a second grant
        // that makes no sound.
        runFor(1.0); // the clip has ended
        users->PassTurn(1);
        EXPECT_EQ(turnSoundPlaying(), soundOn);
    }
}

TEST_F(UserControllerTest, ShotTakenMarksTheTurnAndClearsAPendingTimeOut) {
    auto* gpc = scene->createObject("Match")->addComponent<game::GamePlayController>();
    enterCash();
    users->IsTimeOut = true;
    users->OnUserTurnTaken();
    EXPECT_TRUE(users->IsHitCue);
    EXPECT_FALSE(users->IsTimeOut);
    EXPECT_TRUE(gpc->IsTurnTaken);
    // The check sits in a generic lambda because a requires-expression can only turn a missing
    // member into false when the type is a template parameter. If the controller has no
    // IsMyTurnSet, the expectation is dropped and the test still compiles.
    [](auto* tc) {
        if constexpr (requires { tc->IsMyTurnSet; }) {
            EXPECT_FALSE(tc->IsMyTurnSet);
        }
    }(game::TabrixController::Inst);
}

TEST_F(UserControllerTest, AScreenWithoutSeatsKeepsWorking) {
    engine::Application bare;
    bare.scenes().createEmptyScene("Pool");
    auto* uc = bare.scenes().activeScene()->createObject("GameManager")->addComponent<UserController>();
    // The list keeps its two entries even when no seat is found, so an index of 0 or 1 stays valid
    // and the entry itself has to be checked for null.
    ASSERT_EQ(uc->UserList.size(), 2u);
    EXPECT_EQ(uc->UserList[0], nullptr);
    uc->PassTurn(1);
    uc->ResetTimer();
    // 31 s takes the run past the 30 s limit, so the moment a ring would run out is also reached
    // with a null seat.
    bare.runFor(31.0, hudtest::kFrame);
    EXPECT_EQ(uc->turnCount, 1);
    EXPECT_EQ(uc->current_Turn, 1);
}

} // namespace
