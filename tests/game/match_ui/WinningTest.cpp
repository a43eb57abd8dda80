// The result of an online match on the real "Pool" scene: the backend's result notice "WD" and its
// answer "WUL" arrive through the reply path (an envelope handed to the dispatcher), and the win
// banner, the result screen with both players, the crown and the chips follow on the clock.
#include "game/rules/RulesFixture.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/Winning.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"
#include "platform/log/LogCapture.h"

#include <cmath>
#include <limits>
#include <string>

using platform::Json;

namespace rulestest {
namespace {

using engine::Vector3;
using platform::Json;
using Outcome = game::SocketEventReceiver::Dispatch::Outcome;

// One balance is a number and the other is text, so tests that keep this list need the receiver to
// read both forms: 5000 and "4900" both end up as plain digits on the result screen.
Json twoPlayers() {
    return Json::array({Json{{"uid", "me"}, {"name", "Kiran"}, {"chips", 5000}, {"image", ""}},
                        Json{{"uid", "opp"}, {"name", "Ravi"}, {"chips", "4900"}, {"image", ""}}});
}

// The total is the same whoever wins. For "me" it fits 5000 + 180 = 5180, but for "opp" 4900 + 180
// would be 5080, so a loser's screen showing 5180 proves that the notice's total is displayed and
// no sum is made on the device.
Json notice(const std::string& winner) {
    return Json{{"uid", winner},
                {"chips", 180},
                {"totalChips", "5180"},
                {"isLeft", false},
                {"players", twoPlayers()}};
}

// Puts the local player "me" in seat 0 and "opp" in seat 1 of a running cash match, with a fake
// backend that records what is sent. The helpers below look scene objects up by name on each call,
// so they keep no pointers between steps.
class WinningScreen : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on with a match scene that may not be there.
        if (HasFatalFailure()) return;
        startMatch(game::GameMode::Cash, false);
        connectFakeBackend();
        app().scenes().persistentScene().createObject("Receiver")->addComponent<game::SocketEventReceiver>();
        // Seated: the backend's seat records, and the name the local seat shows.
        table->_PoolUsersData = {{"Kiran", 0, "me", "", 5000, 0}, {"Ravi", 1, "opp", "", 4900, 1}};
        seatLabel(0).setText("Kiran");
        ASSERT_NE(game::Winning::Inst, nullptr) << "scene data lacks Winning";
        // Starts as true so that a test can tell a cleared room (accepted notice) from a kept one
        // (rejected notice).
        room().IamInPlaying = true;
        // Drops whatever the set-up itself sent, so later checks on sent messages see only the
        // answers to a test's own notices.
        backend->sent.clear();
    }

    // Wraps the data in the envelope with "en" and "data" and returns the outcome announced for
    // it. The announcement must come before ReceiveData returns; if none comes, the result stays
    // Ignored.
    Outcome deliver(const std::string& en, const Json& data) {
        Outcome got = Outcome::Ignored;
        auto sub = game::SocketEventReceiver::OnDispatched.subscribe(
            [&](const game::SocketEventReceiver::Dispatch& d) { got = d.outcome; });
        game::SocketEventReceiver::Inst->ReceiveData(Json{{"en", en}, {"data", data}});
        // The handler writes to a local variable by reference, so it must be gone before this
        // function returns, or the next dispatch would write to a dead stack slot.
        game::SocketEventReceiver::OnDispatched.unsubscribe(sub);
        return got;
    }

    engine::Text& seatLabel(int i) const { return *game::UserController::Inst->UserList[i]->UserName_Text; }
    // Panels are hidden by scaling them to zero, not by deactivating them, so the scale is what
    // counts. An object that is not found also reads as not shown.
    [[nodiscard]] bool shown(const std::string& name) const {
        engine::GameObject* g = find(name);
        return g && !(g->transform().localScale() == Vector3::zero());
    }
    // An object without a text gives a marker string instead of an empty one. Checks that expect
    // "" therefore fail when the name is wrong, rather than passing by accident.
    [[nodiscard]] std::string text(const std::string& name) const {
        engine::GameObject* g = find(name);
        auto* t = g ? g->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<no text " + name + ">";
    }
    // Returns a reference, so there is no null to hand back. The exception ends the test with the
    // name of the object that lacked an animator.
    [[nodiscard]] static engine::Animator& animatorOf(engine::GameObject* g, const std::string& what) {
        auto* a = g ? g->getComponent<engine::Animator>() : nullptr;
        if (!a) throw std::runtime_error("no animator on " + what);
        return *a;
    }
    [[nodiscard]] engine::Animator& animator(const std::string& name) const {
        return animatorOf(find(name), name);
    }
    // Both players' panels have a crown child of the same name, so the search starts from the
    // side's own object. The child is spelled "WinnigCrownAnim" while its animator state is
    // "WinningCrownAnim"; each must be used exactly as it stands.
    [[nodiscard]] engine::GameObject* crown(const char* side) const {
        engine::GameObject* s = find(side);
        return s ? s->findChild("WinnigCrownAnim") : nullptr;
    }
    [[nodiscard]] std::string crownState(const char* side) const {
        return animatorOf(crown(side), side).currentState();
    }
    [[nodiscard]] bool crownShown(const char* side) const {
        engine::GameObject* g = crown(side);
        return g && !(g->transform().localScale() == Vector3::zero());
    }
};

TEST_F(WinningScreen, AWinNoticeShowsTheBannerThenBothPlayersTheCrownAndTheNewTotal) {
    ASSERT_EQ(deliver("WD", notice("me")), Outcome::Handled);

    // The banner takes the name from the seat label set in SetUp, while the result screen calls
    // the local player "You".
    EXPECT_EQ(text("UserWinInstruction"), "Kiran Won The Game.");
    EXPECT_TRUE(shown("WinningAnimationScreen"));
    EXPECT_TRUE(animator("YouWin").getBool("win"));
    EXPECT_FALSE(shown("Winning")) << "the result screen waits for the banner";
    EXPECT_EQ(text("Txt_TotalWinningChips"), "180");
    EXPECT_EQ(text("Txt_WinningUserName"), "You");
    EXPECT_EQ(text("Txt_WinningUserChips"), "5000");
    EXPECT_EQ(text("Txt_WinningOpponentName"), "Ravi");
    EXPECT_EQ(text("Txt_WinningOpponentChips"), "4900");
    EXPECT_EQ(text("Txt_WinReson"), "");
    EXPECT_FALSE(room().IamInPlaying) << "the room data is cleared at once";

    // The waits add up. At 2.1 s the banner has given way to the result screen, at 3.6 s the
    // winner's crown plays, at 5.1 s the chips are in flight, and at 6.5 s the new total stands.
    runFor(2.1);
    EXPECT_FALSE(shown("WinningAnimationScreen"));
    EXPECT_TRUE(shown("Winning"));
    EXPECT_FALSE(crownShown("Winning_User"));

    runFor(1.5);
    EXPECT_EQ(crownState("Winning_User"), "WinningCrownAnim");
    EXPECT_TRUE(crownShown("Winning_User"));
    EXPECT_FALSE(crownShown("Winning_Opponent"));
    EXPECT_NE(crownState("Winning_Opponent"), "WinningCrownAnim");
    EXPECT_FALSE(shown("WinningChipsAnim"));

    runFor(1.5);
    EXPECT_TRUE(shown("WinningChipsAnim"));
    EXPECT_EQ(animator("WinningChipsAnim").currentState(), "WinningChipsAnim");
    // The turn about y tells whose win the flight belongs to: 180 degrees here for the local
    // player, 0 in the loss test.
    EXPECT_NEAR(find("WinningChipsAnim")->transform().localEulerAngles().y, 180.0f, 0.5f);
    EXPECT_EQ(text("Txt_WinningUserChips"), "5000") << "the old balance until the chips have flown";

    // Only the winner's figure changes, from 5000 to 5180; the loser's stays as the notice gave
    // it.
    runFor(1.4);
    EXPECT_EQ(text("Txt_WinningUserChips"), "5180");
    EXPECT_EQ(text("Txt_WinningOpponentChips"), "4900");
    EXPECT_FALSE(shown("YouLoss")) << "the loss panel is opened only by its controls";
}

TEST_F(WinningScreen, ALossNoticeOpensTheResultScreenForTheOpponentWithoutTheBanner) {
    // This device had judged itself the winner: the notice decides.
    game::GamePlayController::Inst->IsWinnerDecided = true;
    ASSERT_EQ(deliver("WD", notice("opp")), Outcome::Handled);
    EXPECT_FALSE(shown("WinningAnimationScreen"));
    EXPECT_FALSE(shown("Winning"));
    // With no banner to wait for, the result screen is open after 0.25 s instead of 2.1 s. The
    // crown and the chips then follow at the same intervals as after a win.
    runFor(0.25);
    EXPECT_TRUE(shown("Winning"));
    runFor(1.5);
    EXPECT_EQ(crownState("Winning_Opponent"), "WinningCrownAnim");
    EXPECT_FALSE(crownShown("Winning_User"));
    runFor(1.5 + 1.4);
    EXPECT_NEAR(find("WinningChipsAnim")->transform().localEulerAngles().y, 0.0f, 0.5f);
    EXPECT_EQ(text("Txt_WinningOpponentChips"), "5180");
    EXPECT_EQ(text("Txt_WinningUserChips"), "5000");
    // IsWinnerDecided was set and the notice contradicted it, yet no message goes out; SetUp
    // emptied the list, so anything in it would come from this notice.
    EXPECT_TRUE(backend->sent.empty()) << "a notice reports nothing back";
}

// The seat records and the notice hold different figures and names on purpose (7000 against 5000,
// "Sita" against "Ravi" or "Other"), so each expected text shows which source was used. A departed
// opponent makes the records win even over a complete list.
TEST_F(WinningScreen, PlayersComeFromTheSeatRecordsWhenTheOpponentLeftOrTheListIsShort) {
    struct Case {
        const char* what;
        Json players;
        bool isLeft;
        const char* reason;
    } cases[] = {
        {"opponent left", twoPlayers(), true, "Opponent Has Left the Room, You Won The Game."},
        {"one entry", Json::array({Json{{"uid", "opp"}, {"name", "Other"}, {"chips", 1}}}), false, ""},
        {"no entries", Json::array(), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, so that a case does not depend on what the previous result
        // left in the records.
        table->_PoolUsersData = {{"Kiran", 0, "me", "", 7000, 0}, {"Sita", 1, "opp", "", 6500, 1}};
        Json n = notice("me");
        n["players"] = c.players;
        n["isLeft"] = c.isLeft;
        ASSERT_EQ(deliver("WD", n), Outcome::Handled);
        EXPECT_EQ(text("Txt_WinReson"), c.reason);
        EXPECT_EQ(text("Txt_WinningUserName"), "You");
        EXPECT_EQ(text("Txt_WinningUserChips"), "7000");
        EXPECT_EQ(text("Txt_WinningOpponentName"), "Sita");
        EXPECT_EQ(text("Txt_WinningOpponentChips"), "6500");
        // Longer than the 6.5 s that a win takes, so one result has run to its end before the next
        // case delivers its notice.
        runFor(7);
        // The starting balance came from the seat record, but the final one is still the notice's
        // total: 5180, not 7000 + 180 = 7180.
        EXPECT_EQ(text("Txt_WinningUserChips"), "5180");
    }
}

TEST_F(WinningScreen, TheResultEndsTheOpponentAwayLineAndAnyRejoinOverlay) {
    auto& lines = *game::PlayingInstructionController::Inst;
    auto* rejoin = game::ReConnectionHandler::Inst;
    ASSERT_NE(rejoin, nullptr) << "scene data lacks ReConnectionHandler";
    EXPECT_FALSE(shown("ErrorCanvasReconnecting")) << "hidden until a rejoin";
    EXPECT_EQ(text("Txt_Reconnecting"), "Reconnecting...");
    // Both overlays are put up and checked first; otherwise the later checks that they are hidden
    // would prove nothing.
    lines.ShowDisconectionInstructionOnFooter("Opponent is Reconnecting..");
    rejoin->OpenReconnectingScreen();
    ASSERT_TRUE(shown("FooterDisconnectInstruction"));
    ASSERT_TRUE(shown("ErrorCanvasReconnecting"));

    ASSERT_EQ(deliver("WD", notice("opp")), Outcome::Handled);
    EXPECT_FALSE(shown("FooterDisconnectInstruction"));
    EXPECT_FALSE(shown("FooterDisconnectionInstruction_Bg"));
    EXPECT_FALSE(shown("ErrorCanvasReconnecting"));

    // The other player leaves the finished table: that is the end of the match, not a drop.
    lines.ShowDisconectionInstructionOnFooter("Opponent is Reconnecting..");
    // Waits past the whole result sequence, so a disconnection line that came up late would be
    // caught too.
    runFor(7);
    EXPECT_FALSE(shown("FooterDisconnectInstruction"));
    EXPECT_TRUE(shown("Winning"));
}

// The answer to "WUL" is a "WD" message naming the local player as winner. It takes both an
// undecided match and an absent opponent; the second and third cases each break one of these
// conditions.
TEST_F(WinningScreen, OpponentLeftReportsTheLocalPlayerOnlyWhenNothingWasDecidedAndTheOpponentIsAway) {
    struct Case {
        const char* what;
        bool decided, opponentBack, reports;
    } cases[] = {
        {"nothing decided, opponent away", false, false, true},
        {"result already reported", true, false, false},
        {"opponent back in play", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the report from the first case would still be found in the two cases that
        // must send none.
        backend->sent.clear();
        game::GamePlayController::Inst->IsWinnerDecided = c.decided;
        room().OpponentInPlaying = c.opponentBack;
        ASSERT_EQ(deliver("WUL", Json::object()), Outcome::Handled);
        const Json* wd = backend->last("WD");
        ASSERT_EQ(wd != nullptr, c.reports);
        if (!wd) continue;
        EXPECT_EQ(backend->count("WD"), 1);
        EXPECT_EQ((*wd)["data"]["uid"], "me");
        // Reporting sets the flag as well. A further "WUL" then meets the state of the second
        // case, which sends nothing.
        EXPECT_TRUE(game::GamePlayController::Inst->IsWinnerDecided);
    }
}

TEST_F(WinningScreen, ABadNoticeGetsOneErrorLineAndChangesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each helper starts from a valid notice and spoils a single field, so a rejection can only be
    // due to that field.
    auto without = [](const char* key) {
        Json n = notice("me");
        n.erase(key);
        return n;
    };
    auto with = [](const char* key, Json v) {
        Json n = notice("me");
        n[key] = std::move(v);
        return n;
    };
    auto player = [](Json p) {
        Json n = notice("me");
        // Entry 1 is the opponent; the local player's entry stays valid, so the check has to go
        // through the whole list.
        n["players"][1] = std::move(p);
        return n;
    };
    struct Case {
        const char* what;
        Json data;
    } cases[] = {
        {"not an object", Json::array({1, 2})},
        {"no players", without("players")},
        {"players not a list", with("players", "two")},
        {"too many players", with("players", Json(std::vector<Json>(20, Json{{"uid", "x"}})))},
        {"no winner", without("uid")},
        {"winner not text", with("uid", Json::object())},
        {"chips not a number", with("chips", "lots")},
        {"chips infinite", with("chips", inf)},
        {"total missing", without("totalChips")},
        {"total a list", with("totalChips", Json::array({5180}))},
        {"isLeft not a boolean", with("isLeft", "maybe")},
        {"player not an object", player(42)},
        {"player chips infinite", player(Json{{"uid", "opp"}, {"chips", -inf}})},
        {"player name huge", player(Json{{"uid", "opp"}, {"name", std::string(100000, 'x')}})},
        {"winner id huge", with("uid", std::string(100000, 'm'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        room().IamInPlaying = true;
        // A new capture for each case keeps the expected count at one, whatever the cases before
        // it logged.
        tabrix_test::LogCapture log;
        EXPECT_EQ(deliver("WD", c.data), Outcome::Rejected);
        EXPECT_EQ(log.errors(), 1) << log.text();
        // A run of 100 letters is enough to show that the name of 100000 was copied into the log.
        // A shorter excerpt is allowed.
        EXPECT_EQ(log.text().find(std::string(100, 'x')), std::string::npos) << "no huge text in the log";
        // A result opens its screen with a delay, so looking straight away would miss a screen
        // that was wrongly scheduled.
        runFor(7);
        EXPECT_FALSE(shown("WinningAnimationScreen"));
        EXPECT_FALSE(shown("Winning"));
        EXPECT_EQ(text("Txt_TotalWinningChips"), "");
        EXPECT_EQ(text("UserWinInstruction"), "");
        EXPECT_TRUE(room().IamInPlaying) << "the room is kept";
    }
}

TEST_F(WinningScreen, APracticeResultTakesTheBannerDownAtOnceAndOpensNoScreen) {
    // The match is still the cash match from SetUp; what differs from a notice is the empty data
    // object. The text stays set although the banner is scaled away.
    game::PlayingInstructionController::Inst->ShowResultInstruction(0, Json::object());
    EXPECT_EQ(text("UserWinInstruction"), "Kiran Won The Game.");
    EXPECT_FALSE(shown("WinningAnimationScreen")) << "shown and hidden in the same frame";
    EXPECT_FALSE(animator("YouWin").getBool("win"));
    game::Winning::Inst->SetAndOpenWinningScreen(1, 0.2f, Json::object());
    runFor(7);
    EXPECT_FALSE(shown("Winning"));
    EXPECT_FALSE(crownShown("Winning_User"));
    EXPECT_FALSE(crownShown("Winning_Opponent"));
}

TEST_F(WinningScreen, LeavingTheResultSaysWhyThereIsNoLobbyAndTheLossPanelCloses) {
    tabrix_test::LogCapture log;
    game::PlayingInstructionController::Inst->OnClickBackToLobby();
    EXPECT_NE(log.text().find("game selection"), std::string::npos) << log.text();

    game::Winning::Inst->OpenLossScreen();
    EXPECT_TRUE(shown("YouLoss"));
    // Set to Practice first, so that finding Cash afterwards proves that closing the panel changed
    // the mode.
    table->_gameMode = game::GameMode::Practice;
    game::Winning::Inst->OnCLickCloseLossScreen();
    EXPECT_FALSE(shown("YouLoss"));
    EXPECT_EQ(table->_gameMode, game::GameMode::Cash);
}

} // namespace
} // namespace rulestest
