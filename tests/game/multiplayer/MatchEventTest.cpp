// The match events on the real "Pool" table: the other player (a raw room client) raises each code
// of the protocol and this client's components act on it only in the right role, with the right
// payload kind and while connected; the opponent's absence is reported to the backend once.
#include "game/multiplayer/RoomTestRig.h"
#include "game/shot/ShotSceneFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/UserController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/MouseController.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "game/table/CueBall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace roomtest {
namespace {

using namespace std::chrono_literals;
using engine::Vector3;
using game::TabrixRoomManager;
using Outcome = TabrixRoomManager::EventOutcome;
using platform::RoomValue;

// Compares each axis on its own with a tolerance of 0.0001, since positions pass through float
// arithmetic and transforms before they are read back.
bool near(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

RoomValue v3(float x, float y, float z) {
    return RoomValue::makeVec3({x, y, z});
}

// Pairs this client, as room owner, with a second client that raises events by hand. Every event
// that reaches the room manager is recorded with its outcome, and the tests read both that outcome
// and the change in the scene.
class MatchEvents : public shottest::ShotSceneFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rig.ready()) << rig.error();
        // The app-wide managers exist before the match scene, as after the lobby.
        rig.addManagers(app());
        // Set before the base SetUp, which may stop early; TearDown tests this pointer to know
        // whether there is a manager to unsubscribe from.
        room = rig.room;
        shottest::ShotSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        // Loading the match scene must not replace the manager created before it, or the
        // subscription and the flags set by the tests would belong to the wrong object.
        ASSERT_EQ(game::TabrixRoomManager::Inst, room);
        received_ = room->OnEventReceived.subscribe(
            [this](const TabrixRoomManager::ReceivedEvent& e) { received.push_back(e); });
        ASSERT_TRUE(rig.pairWithPeerAsOwner()) << rig.log.text() << rig.peerLog().names();
    }
    void TearDown() override {
        // The handler captures the fixture, so it is removed first. The peer is released after
        // that and the scene goes last.
        if (room) room->OnEventReceived.unsubscribe(received_);
        rig.releasePeer();
        shottest::ShotSceneFixture::TearDown();
    }

    /// The peer raises one event; returns what this client made of it. Only the queue is drained,
    /// so no frame moves the stick back to the cue ball before the effect is seen.
    Outcome deliver(std::uint8_t code, const RoomValue& value) {
        // The list is never emptied, so an arrival is seen as growth from this size. Events
        // recorded earlier, for example while pairing, do not count.
        const std::size_t before = received.size();
        EXPECT_TRUE(rig.peer().raiseEvent(code, value));
        if (!rig.pump([&] { return received.size() > before; }, 3000ms, false)) {
            // A timeout is recorded as a failure of its own, because the value returned next is
            // the very outcome that some tests expect.
            ADD_FAILURE() << "event " << int(code) << " never arrived";
            return Outcome::NotHandled;
        }
        EXPECT_EQ(received.back().code, code);
        return received.back().outcome;
    }

    RoomTestRig rig;
    TabrixRoomManager* room = nullptr;
    // Grows for the whole test in order of arrival; the last entry belongs to the newest event.
    std::vector<TabrixRoomManager::ReceivedEvent> received;

  private:
    engine::Event<const TabrixRoomManager::ReceivedEvent&>::Id received_ = 0;
};

TEST_F(MatchEvents, EachCodeActsOnlyInItsRoleWithItsPayloadKindAndWhileConnected) {
    auto& gpc = *game::GamePlayController::Inst;
    auto& users = *game::UserController::Inst;
    auto* dummy = stick->dummyCueBall();
    ASSERT_NE(dummy, nullptr);
    auto* footer = game::PlayingInstructionController::Inst;
    ASSERT_NE(footer, nullptr);
    ASSERT_NE(inHand->UserHandSprite, nullptr);
    const Vector3 cuePos = cue().transform().position();
    // A 90 degree turn about y, since 0.7071 is both the sine and the cosine of 45 degrees. Its
    // dot product with the identity rotation is 0.7071, well below the 0.999 asked for later, so
    // an unturned object cannot pass.
    const engine::Quaternion quarterTurn{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    RoomValue::Array snapshot;
    // The payload for event 5 is 48 vectors, with x running from 0 to 4.7. The bad version holds
    // two vectors, so the right kind of element with the wrong length must be refused as well.
    for (int i = 0; i < 48; ++i)
        snapshot.push_back(v3(0.1f * i, 6.0f, -0.5f));
    // Filled by the row for event 6 just before each delivery, so that the row looks only at log
    // lines added since then.
    std::size_t logLines = 0;

    enum class Who { Both, Watcher, Shooter };
    // One row per code. The prepare step must leave a state in which acted is false, because the
    // same pair also serves the runs where the event has to be refused.
    struct Case {
        std::uint8_t code;
        Who who;
        RoomValue good;
        RoomValue bad;
        std::function<void()> prepare;
        std::function<bool()> acted;
    };
    // The bad payloads are often close to the good ones: an int for a bool, a double for a float,
    // an array one element short. Events 2 and 3 carry the same payload and differ in effect: 2
    // gives turn 1 and leaves this client watching, 3 gives turn 0 and makes it the shooter.
    const Case cases[] = {
        {0, Who::Both, RoomValue::makeArray({RoomValue::makeString("u-peer"), RoomValue::makeString("Peer")}),
         RoomValue::makeArray({RoomValue::makeString("u-peer")}), [&] { room->receivedUserName.clear(); },
         [&] { return room->receivedUserName == "Peer" && room->receivedUserId == "u-peer"; }},
        {1, Who::Both, RoomValue(), RoomValue::makeBool(true), [&] { room->isOpponentReady = false; },
         [&] { return room->isOpponentReady; }},
        {2, Who::Both, RoomValue::makeBool(false), RoomValue::makeInt(1), [&] { users.current_Turn = 0; },
         [&] { return users.current_Turn == 1 && !room->isServer; }},
        {3, Who::Both, RoomValue::makeBool(false), RoomValue::makeString("true"),
         [&] { users.current_Turn = 1; }, [&] { return users.current_Turn == 0 && room->isServer; }},
        {4, Who::Watcher, RoomValue::makeQuat({quarterTurn.x, quarterTurn.y, quarterTurn.z, quarterTurn.w}),
         v3(0, 1, 0), [&] { dummy->transform().setRotation(engine::Quaternion::identity()); },
         [&] {
             // The absolute value is needed because a quaternion and its negative describe the
             // same rotation.
             return std::fabs(engine::Quaternion::dot(dummy->transform().rotation(), quarterTurn)) > 0.999f;
         }},
        {5, Who::Watcher, RoomValue::makeArray(snapshot), RoomValue::makeArray({v3(0, 0, 0), v3(1, 1, 1)}),
         [&] {
             // Emptied before each run, so a single accepted snapshot shows as exactly one entry
             // and moves the counter from 0 to 1. A leftover entry would make the size 2 and fail
             // the check.
             gpc.multiplayerDataArray.clear();
             gpc.counterFixPositionMulti = 0;
         },
         [&] {
             return gpc.multiplayerDataArray.size() == 1 && gpc.multiplayerDataArray[0].size() == 48 &&
                    gpc.counterFixPositionMulti == 1;
         }},
        {6, Who::Watcher, RoomValue(), RoomValue::makeFloat(1), [&] { logLines = rig.log.lines().size(); },
         [&] {
             const auto lines = rig.log.lines();
             // This row looks at no game state, only at the log. Starting at the remembered line
             // keeps an earlier accepted run from being taken for this one.
             for (std::size_t i = logLines; i < lines.size(); ++i)
                 if (lines[i].find("event 6 received") != std::string::npos) return true;
             return false;
         }},
        {7, Who::Watcher, v3(-6.0f, cuePos.y, 1.0f), RoomValue::makeQuat({0, 0, 0, 1}),
         [&] { inHand->transform().setPosition(cuePos); },
         [&] {
             // The height is that of the cue ball, so only x and z tell the new place from the
             // prepared one.
             return near(inHand->transform().position(), {-6.0f, cuePos.y, 1.0f});
         }},
        {8, Who::Watcher, RoomValue::makeArray({v3(0, -200, 0), RoomValue::makeFloat(-200)}),
         RoomValue::makeArray({v3(0, -200, 0)}),
         [&] {
             // The timeout flag, the stick's rest height and the pull value all go back to their
             // start, so the pull from an earlier run cannot pass as the effect of this one.
             power->IsTimeOutReceiveAndResetStick = false;
             power->stick->transform().setLocalPosition({0, game::StickDragController::kRestY, 0});
             power->stickValue = 0;
         },
         [&] {
             // The stick must stand at the height that was sent, -200, and the pull value must
             // have risen from 0 to something positive.
             return std::fabs(power->stick->transform().localPosition().y + 200) < 1e-3f &&
                    power->stickValue > 0;
         }},
        {9, Who::Watcher, RoomValue::makeArray({v3(1, 6, 3), v3(3, 6, 3), RoomValue::makeFloat(0.5f)}),
         RoomValue::makeArray({v3(1, 6, 3), v3(3, 6, 3), RoomValue::makeDouble(0.5)}),
         [&] { stick->transform().setPosition(cuePos); },
         [&] {
             // The third element is the fraction of the way from the first point to the second: x
             // = 1 + (3 - 1) * 0.5 = 2, while y and z are equal at both ends.
             return near(stick->transform().position(), {2, 6, 3});
         }},
        {10, Who::Shooter, RoomValue(), RoomValue::makeInt(0),
         [&] { game::RoomPlayingManager::Inst->opponentBallsStoped = false; },
         [&] { return game::RoomPlayingManager::Inst->opponentBallsStoped; }},
        {12, Who::Watcher, RoomValue(), RoomValue::makeBool(false), [&] { inHand->dragging = true; },
         [&] { return !inHand->dragging; }},
        {13, Who::Watcher, RoomValue(), RoomValue::makeBool(true), [&] { inHand->dragging = false; },
         [&] { return inHand->dragging; }},
        {14, Who::Watcher, RoomValue(), RoomValue::makeBool(true), [&] { stick->IsStickPulling = false; },
         [&] { return stick->IsStickPulling; }},
        {15, Who::Watcher, RoomValue::makeInt(11), RoomValue::makeFloat(11),
         [&] {
             gpc.IsBallDecided = false;
             gpc.solid = 3;
             gpc.stripes = 2;
         },
         [&] { return gpc.IsBallDecided; }},
        {16, Who::Watcher, RoomValue(), RoomValue::makeInt(16),
         [&] {
             // A place far from the table, so the check can only hold once the stick's present
             // position has been copied here.
             stick->stickStartPos = {99, 99, 99};
         },
         [&] { return near(stick->stickStartPos, stick->transform().position()); }},
        {17, Who::Watcher, RoomValue(), RoomValue::makeInt(17), [&] { inHand->ShowHandOnCueBall(false); },
         [&] { return inHand->UserHandSprite->activeSelf(); }},
        {18, Who::Watcher, RoomValue(), RoomValue::makeInt(18), [&] { gpc.IsCueBallMovable = false; },
         [&] { return gpc.IsCueBallMovable; }},
        {19, Who::Both, RoomValue(), RoomValue::makeString("playing"),
         [&] {
             // The state after an absence that was already reported. Event 19 must undo both
             // flags; clearing UserLeftSend is what allows the next absence to be reported.
             room->OpponentInPlaying = false;
             room->UserLeftSend = true;
         },
         [&] { return room->OpponentInPlaying && !room->UserLeftSend; }},
        {21, Who::Both, RoomValue(), RoomValue::makeBool(true),
         [&] {
             room->WhenOpponentLeft = true;
             footer->ShowDisconectionInstructionOnFooter("Opponent is Reconnecting..");
         },
         [&] {
             // Two components share this event: the room manager clears the flag and the footer
             // hides its line. Both parts must have happened.
             return !room->WhenOpponentLeft &&
                    footer->FooterDisconnectInstruction->transform().localScale() == Vector3::zero();
         }},
        {22, Who::Watcher, RoomValue(), RoomValue::makeFloat(22),
         [&] {
             stick->IsStickPulling = false;
             // Moved three units off the ball, so that its return to the ball is visible.
             stick->transform().setPosition(cuePos + Vector3{3, 0, 0});
         },
         [&] { return near(stick->transform().position(), cue().transform().position()); }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.code));
        const bool shooter = c.who == Who::Shooter;
        // Prepares, sets role and connection, delivers, then reads the effect. The role has to be
        // set for every run because events 2 and 3 change it themselves. The connection flag is
        // put back at once, so only this one delivery is treated as offline.
        auto run = [&](bool asShooter, bool connected, const RoomValue& payload) {
            c.prepare();
            room->isServer = asShooter;
            room->inMaster = connected;
            const Outcome outcome = deliver(c.code, payload);
            room->inMaster = true;
            return std::make_pair(outcome, c.acted());
        };

        // Up to four runs per row: everything right, the wrong role, the wrong payload, and not
        // connected. Each of the last three changes one thing from the first, so the outcome names
        // the condition that stopped the event.
        auto [outcome, acted] = run(shooter, true, c.good);
        EXPECT_EQ(outcome, Outcome::Acted);
        EXPECT_TRUE(acted);

        // Rows marked Both have no opposite role to try in this loop. Events 2 and 3 are still
        // refused while this client shoots, which the last test in the file covers.
        if (c.who != Who::Both) {
            std::tie(outcome, acted) = run(!shooter, true, c.good);
            EXPECT_EQ(outcome, Outcome::WrongRole);
            EXPECT_FALSE(acted);
        }

        // A bad payload must cost exactly one error line, so the count is taken just before that
        // run.
        const int errors = rig.log.errors();
        std::tie(outcome, acted) = run(shooter, true, c.bad);
        EXPECT_EQ(outcome, Outcome::WrongPayload);
        EXPECT_FALSE(acted);
        EXPECT_EQ(rig.log.errors(), errors + 1);

        std::tie(outcome, acted) = run(shooter, false, c.good);
        EXPECT_EQ(outcome, Outcome::NotInMaster);
        EXPECT_FALSE(acted);
    }

    // Codes nobody acts on, the accepted timer value and codes outside the protocol.
    room->isServer = false;
    EXPECT_EQ(deliver(11, RoomValue()), Outcome::NotHandled);
    EXPECT_EQ(deliver(23, RoomValue()), Outcome::NotHandled);
    room->isServer = true;
    EXPECT_EQ(deliver(11, RoomValue()), Outcome::NotHandled);
    EXPECT_EQ(deliver(23, RoomValue()), Outcome::NotHandled);
    EXPECT_EQ(deliver(20, RoomValue::makeFloat(12.5f)), Outcome::WrongRole);
    room->isServer = false;
    EXPECT_EQ(deliver(20, RoomValue::makeFloat(12.5f)), Outcome::Acted);
    const int errors = rig.log.errors();
    EXPECT_EQ(deliver(20, RoomValue::makeString("12.5")), Outcome::WrongPayload);
    EXPECT_EQ(deliver(99, RoomValue::makeInt(1)), Outcome::NotHandled);
    // One error for the text where event 20 needs a float, and one for code 99. Codes 11 and 23
    // came before the count was taken.
    EXPECT_EQ(rig.log.errors(), errors + 2);
}

TEST_F(MatchEvents, AReceiverActsOnlyWhileItIsEnabled) {
    auto& gpc = *game::GamePlayController::Inst;
    auto* footer = game::PlayingInstructionController::Inst;
    ASSERT_NE(footer, nullptr);
    engine::GameObject* surface = engine::GameObject::find("TableTouchSurface");
    auto* mouse = surface ? surface->getComponent<game::MouseController>() : nullptr;
    ASSERT_NE(mouse, nullptr);
    auto* dummy = stick->dummyCueBall();
    ASSERT_NE(dummy, nullptr);
    const engine::Quaternion quarterTurn{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    // All the codes in this table are accepted by a watcher, so the role cannot be the reason for
    // a refusal here.
    room->isServer = false;

    struct Case {
        std::uint8_t code;
        engine::Behaviour* receiver;
        RoomValue payload;
        std::function<void()> prepare;
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {4, stick, RoomValue::makeQuat({quarterTurn.x, quarterTurn.y, quarterTurn.z, quarterTurn.w}),
         [&] { dummy->transform().setRotation(engine::Quaternion::identity()); },
         [&] {
             return std::fabs(engine::Quaternion::dot(dummy->transform().rotation(), quarterTurn)) > 0.999f;
         }},
        {8, power, RoomValue::makeArray({v3(0, -200, 0), RoomValue::makeFloat(-200)}),
         [&] {
             power->stick->transform().setLocalPosition({0, game::StickDragController::kRestY, 0});
         },
         [&] { return std::fabs(power->stick->transform().localPosition().y + 200) < 1e-3f; }},
        {13, inHand, RoomValue(), [&] { inHand->dragging = false; }, [&] { return inHand->dragging; }},
        {16, mouse, RoomValue(),
         [&] {
             // The start position belongs to the stick, but the component that handles event 16 is
             // the touch surface's controller, so that is the one to disable.
             stick->stickStartPos = {99, 99, 99};
         },
         [&] { return near(stick->stickStartPos, stick->transform().position()); }},
        {18, &gpc, RoomValue(), [&] { gpc.IsCueBallMovable = false; }, [&] { return gpc.IsCueBallMovable; }},
        {21, footer, RoomValue(),
         [&] { footer->ShowDisconectionInstructionOnFooter("Opponent is Reconnecting.."); },
         [&] { return footer->FooterDisconnectInstruction->transform().localScale() == Vector3::zero(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.code));
        c.prepare();
        // Set for every row, so the check further down also shows that none of the codes except 21
        // clears it.
        room->WhenOpponentLeft = true;
        c.receiver->setEnabled(false);
        const Outcome disabled = deliver(c.code, c.payload);
        EXPECT_FALSE(c.acted());
        // Code 21 is the room manager's too: its part runs without the footer.
        EXPECT_EQ(disabled, c.code == 21 ? Outcome::Acted : Outcome::NoReceiver);
        EXPECT_EQ(room->WhenOpponentLeft, c.code != 21);

        // No second prepare is needed: the refused event left the state untouched, so the same
        // payload must now take effect.
        c.receiver->setEnabled(true);
        EXPECT_EQ(deliver(c.code, c.payload), Outcome::Acted);
        EXPECT_TRUE(c.acted());
    }
}

TEST_F(MatchEvents, AnOpponentWhoLeavesIsReportedOnceUntilItsMatchRunsAgain) {
    ASSERT_TRUE(rig.connectBackend()) << rig.log.text();
    // A short keep time for dropped players lets the peer's place in the room run out within the 3
    // s wait at the end of the test.
    ASSERT_TRUE(rig.devPost("/debug/config", {{"roomPlayerTtlCap", 1000}}));
    auto* footer = game::PlayingInstructionController::Inst;
    // Gives the text only while the line is at full scale, so a hidden line with the right words
    // does not count as shown.
    auto footerText = [&] {
        auto* t = footer->FooterDisconnectInstruction->getComponent<engine::Text>();
        return footer->FooterDisconnectInstruction->transform().localScale() == Vector3::one() && t
                   ? t->text()
                   : "";
    };
    // Asks the backend afresh each time and counts over the whole test, so a second report shows
    // as size 2.
    auto wuls = [&] { return rig.backendRequests("WUL"); };
    // Clears the flag and the footer line first, so that what is seen afterwards comes from this
    // drop. It then waits for both sides: this client must have noticed the absence, and the peer
    // must know that it is disconnected before it can be told to reconnect.
    auto drop = [&] {
        const int before = rig.peerLog().count("disconnected");
        room->WhenOpponentLeft = false;
        footer->HideDisconnectionFooterInstruction();
        ASSERT_TRUE(rig.devPost("/debug/room-drop", {{"userId", "Peer"}}));
        ASSERT_TRUE(
            rig.pump([&] { return room->WhenOpponentLeft && rig.peerLog().count("disconnected") > before; },
                     3000ms, false));
    };
    // Rejoining the room alone does not say whether the peer's match is running, so the peer
    // announces it with an event: 21 for resumed, 19 for a match scene that runs again.
    auto comeBack = [&](std::optional<std::uint8_t> announce) {
        ASSERT_TRUE(rig.peer().reconnectAndRejoin());
        ASSERT_TRUE(rig.pump([&] { return rig.peer().isInRoom(); }, 3000ms, false)) << rig.peerLog().names();
        if (announce) {
            const std::size_t before = received.size();
            ASSERT_TRUE(rig.peer().raiseEvent(*announce));
            ASSERT_TRUE(rig.pump([&] { return received.size() > before; }, 3000ms, false));
        }
    };

    room->isServer = false;
    power->IsTimeOutReceiveAndResetStick = false;
    // Set to true so that the drop has something to change.
    room->OpponentInPlaying = true;
    drop();
    EXPECT_TRUE(room->opponentDisconnected);
    EXPECT_FALSE(room->OpponentInPlaying);
    EXPECT_TRUE(room->UserLeftSend);
    ASSERT_TRUE(rig.pump([&] { return wuls().size() == 1; }, 3000ms, false));
    EXPECT_EQ(wuls()[0], (nlohmann::json{{"uid", "u-ann"}}));
    EXPECT_EQ(footerText(), "Opponent is Reconnecting..");
    EXPECT_TRUE(power->IsTimeOutReceiveAndResetStick); // the watcher's stick went back to rest

    // Back and resumed (21), then away again: no second report without its match running again.
    comeBack(21);
    EXPECT_FALSE(room->WhenOpponentLeft);
    drop();
    // A report that must not come cannot be waited for, so the test allows it some time and then
    // counts. Event 21 left UserLeftSend set; only 19 clears it, as the row for that event in the
    // first test shows.
    rig.settle(300ms, false);
    EXPECT_EQ(wuls().size(), 1u);
    EXPECT_EQ(footerText(), "Opponent is Reconnecting..");

    // Its match scene runs again (19): the next absence is reported.
    comeBack(19);
    drop();
    EXPECT_TRUE(rig.pump([&] { return wuls().size() == 2; }, 3000ms, false));

    // After the winner is known nothing is reported; the keep time running out reports nothing more.
    comeBack(19);
    game::GamePlayController::Inst->IsWinnerDecided = true;
    drop();
    // This is the fourth drop of the test, hence the count of four. The player count falls to 1
    // once the peer's kept place is given up, and that must not cause a report either.
    ASSERT_TRUE(rig.pump(
        [&] { return rig.peerLog().count("disconnected") >= 4 && room->currentRoom()->playerCount() == 1; },
        3000ms, false));
    rig.settle(200ms, false);
    EXPECT_EQ(wuls().size(), 2u);
}

} // namespace
} // namespace roomtest

namespace roomtest {
namespace {

TEST_F(MatchEvents, AHandOverFromTheWatcherIsIgnoredWhileThisClientShoots) {
    auto& users = *game::UserController::Inst;
    for (std::uint8_t code : {std::uint8_t{2}, std::uint8_t{3}}) {
        SCOPED_TRACE("event " + std::to_string(code));
        // Set again for each code, so the second pass does not rely on the first having left the
        // role alone.
        room->isServer = true;
        users.current_Turn = 0;
        const std::size_t lines = rig.log.lines().size();
        EXPECT_EQ(deliver(code, RoomValue::makeBool(true)), Outcome::WrongRole);
        EXPECT_TRUE(room->isServer);
        // Acting on event 2 would have moved the turn from 0 to 1.
        EXPECT_EQ(users.current_Turn, 0);
        EXPECT_EQ(rig.log.lines().size(), lines + 1) << "one log line";
    }
}

} // namespace
} // namespace roomtest
