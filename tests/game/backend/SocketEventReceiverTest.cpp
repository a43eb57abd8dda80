/*
 * Checks what SocketEventReceiver does with backend replies, mostly by calling dispatch with an
 * envelope and looking at the outcome and handler name it returns. Handled means a receiver took
 * the reply, Dropped that its screen is absent or disabled, Queued that it waits for the match,
 * Ignored that no handler applies and Rejected that the content was malformed. Receivers are set
 * up either with record, which notes the call and its argument, or as real components through
 * addScreen. Real screens go with their scene, so enterScene has to come before addScreen.
 */
#include "BackendFixture.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

using platform::Json;

namespace tabrix_test {
namespace {

using Outcome = game::SocketEventReceiver::Dispatch::Outcome;

class SocketEventReceiverTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // u1 is the own player until a login reply replaces it, so u2 in a reply means the
        // opponent. The test of malformed replies reads both values back.
        gs_->_userData.Id = "u1";
        gs_->_userData.Name = "Ann";
    }
    Json parse(const char* text) { return Json::parse(text); }
};

TEST_F(SocketEventReceiverTest, EveryCodeReachesItsHandlerOrIsDroppedWithoutItsScreen) {
    struct Case {
        const char* envelope;
        const char* call; // the receiver the code goes to, recorded in place of its screen
    };
    // The payloads hold just enough for a receiver to be chosen. PJT needs a named player in uinfo
    // and BALLSTABLE a uid; without them the same codes end as Ignored, as a later test shows.
    const Case cases[] = {
        {R"({"en":"NR","data":{}})", "ErrorPopUp.ShowErrorMsg"},
        {R"({"en":"WP","data":{}})", "ErrorPopUp.ShowErrorMsg"},
        {R"({"en":"POP","msg":"Table full"})", "ErrorPopUp.ShowErrorMsg"},
        {R"({"en":"MLGN","data":{}})", "Login.OnReceiveLogin"},
        {R"({"en":"MP","data":{"name":"Ann"}})", "UserProfile.OnReceiveMPData"},
        {R"({"en":"GAL","data":{"list":[]}})", "UserProfile.OnReceiveGALEvent"},
        {R"({"en":"IU","data":[{"_id":"o1","pp":"","un":"Bob"}]})", "FindFriend.OnReceveSearchFriendData"},
        {R"({"en":"ALLF","data":{"users":[]}})", "FindFriend.OnReceiveRequestedUserList"},
        {R"({"en":"LPR","data":{"users":[]}})", "FindFriend.OnReceivePendingFriendList"},
        {R"({"en":"GAF","data":{"feedback":[]}})", "FeedBack.OnReceiveFeedbackUsers"},
        {R"({"en":"BVL","data":{"category":[]}})", "TabrixController.OnReceiveBootValueForEightBallPool"},
        {R"({"en":"PGTI","data":{"pi":[]}})", "TabrixController.SetGameTableInformation"},
        {R"({"en":"PJT","data":{"uinfo":[{"name":"Ann","uid":"u1","image":"","chips":4900,"si":0}]}})",
         "TabrixController.SetAndSitPlayerOnTable"},
        {R"({"en":"SET","data":{"tbid":"t","pi":[]}})", "MatchMacking.OnMatchPlayerFind"},
        {R"({"en":"RPOOL","data":{"tbid":"t","pi":[]}})", "TabrixController.OnRecievdRJT"},
        {R"({"en":"TURNPASS","data":{"allballs":[]}})", "RoomPlayingManager.CheckAndMatchBallPositions"},
        {R"({"en":"BALLSTABLE","data":{"uid":"u2"}})", "TabrixRoomManager.OnOpponentBallStopedEventRecieved"},
        {R"({"en":"TAKESHORT","data":{}})", "UserController.OnUserTurnTaken"},
        {R"({"en":"BL","data":{"uid":"u1"}})", "GamePlayController.OnUserExitGame"},
        {R"({"en":"POOLL","data":{"uid":"u1"}})", "GamePlayController.OnUserExitGame"},
        {R"({"en":"WD","data":{"uid":"u1","chips":180}})", "Winning.OnReceiveWinningData"},
        {R"({"en":"WUL","data":{}})", "Winning.CheckOpponentAndDecideWinner"},
        {R"({"en":"GQCM","data":{"list":[]}})", "PlayingChat.SetSeverPredefineMsg"},
        {R"({"en":"SMIT","data":{"fu":"Bob","text":"hi"}})", "PlayingChat.DisplyMsgOnUserProfile"},
        {R"({"en":"SEMOJI","data":{"fu":"Bob","eid":2}})", "PlayingChat.DisplayImojiOnUserProfile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.envelope);
        const Json e = parse(c.envelope);
        enterScene("Lobby");
        calls().clear();
        // The first pass runs with no screen and no recorder, so the code finds no receiver. Only
        // the match result, WD, is kept for later; the other rows are dropped. A drop is quiet,
        // which is why no errors are expected at the end.
        const auto absent = dispatch(e);
        EXPECT_EQ(absent.outcome,
                  std::string(c.call) == "Winning.OnReceiveWinningData" ? Outcome::Queued : Outcome::Dropped);
        EXPECT_TRUE(calls().names.empty());
        // The recorder is cleared before the one receiver is registered, so a row cannot pass
        // through a registration left by the row before it.
        recorder_.clear();
        record(e["en"].get<std::string>(), c.call);
        const auto present = dispatch(e);
        EXPECT_EQ(present.outcome, Outcome::Handled);
        EXPECT_EQ(present.handler, c.call);
        ASSERT_TRUE(calls().has(c.call)) << present.handler;
    }
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(SocketEventReceiverTest, EachScreenTakesItsCodesOnlyWhileEnabled) {
    struct Case {
        // Screens are created through a function because each must be added after its row's
        // enterScene; building them with the table would put them all in the old scene.
        std::function<engine::Behaviour*()> screen;
        std::vector<std::pair<const char*, const char*>> replies; // envelope, handler reached
        const char* missing;                                      // named once it is disabled
    };
    auto add = [this]<class T>() { return [this]() -> engine::Behaviour* { return addScreen<T>(); }; };
    const Case cases[] = {
        {[this] { return addErrorPopUp(); },
         {{R"({"en":"NR","data":{}})", "ErrorPopUp.ShowErrorMsg"},
          {R"({"en":"WP","data":{}})", "ErrorPopUp.ShowErrorMsg"},
          {R"({"en":"POP","msg":"Table full"})", "ErrorPopUp.ShowErrorMsg"}},
         "ErrorPopUp"},
        {add.operator()<game::Login>(), {{R"({"en":"MLGN","data":{}})", "Login.OnReceiveLogin"}}, "Login"},
        {add.operator()<game::UserProfile>(),
         {{R"({"en":"MP","data":{}})", "UserProfile.OnReceiveMPData"},
          {R"({"en":"GAL","data":{}})", "UserProfile.OnReceiveGALEvent"}},
         "UserProfile"},
        {add.operator()<game::FindFriend>(),
         {{R"({"en":"IU","data":[]})", "FindFriend.OnReceveSearchFriendData"},
          {R"({"en":"ALLF","data":{}})", "FindFriend.OnReceiveRequestedUserList"},
          {R"({"en":"LPR","data":{}})", "FindFriend.OnReceivePendingFriendList"}},
         "FindFriend"},
        {add.operator()<game::FeedBack>(),
         {{R"({"en":"GAF","data":{}})", "FeedBack.OnReceiveFeedbackUsers"}},
         "FeedBack"},
        {add.operator()<game::TabrixController>(),
         {{R"({"en":"BVL","data":{}})", "TabrixController.OnReceiveBootValueForEightBallPool"},
          {R"({"en":"PGTI","data":{"pi":[]}})", "TabrixController.SetGameTableInformation"},
          {R"({"en":"PJT","data":{"uinfo":[{"name":"Ann"}]}})", "TabrixController.SetAndSitPlayerOnTable"},
          {R"({"en":"RPOOL","data":{}})", "TabrixController.OnRecievdRJT"}},
         "TabrixController"},
        {add.operator()<game::MatchMacking>(),
         {{R"({"en":"SET","data":{}})", "MatchMacking.OnMatchPlayerFind"}},
         "MatchMacking"},
        {add.operator()<game::RoomPlayingManager>(),
         {{R"({"en":"TURNPASS","data":{}})", "RoomPlayingManager.CheckAndMatchBallPositions"}},
         "RoomPlayingManager"},
        {add.operator()<game::TabrixRoomManager>(),
         {{R"({"en":"BALLSTABLE","data":{"uid":"u2"}})",
           "TabrixRoomManager.OnOpponentBallStopedEventRecieved"}},
         "TabrixRoomManager"},
        {add.operator()<game::UserController>(),
         {{R"({"en":"TAKESHORT","data":{}})", "UserController.OnUserTurnTaken"}},
         "UserController"},
        {add.operator()<game::GamePlayController>(),
         {{R"({"en":"BL","data":{}})", "GamePlayController.OnUserExitGame"},
          {R"({"en":"POOLL","data":{}})", "GamePlayController.OnUserExitGame"}},
         "GamePlayController"},
        {add.operator()<game::Winning>(),
         {{R"({"en":"WUL","data":{}})", "Winning.CheckOpponentAndDecideWinner"}},
         "Winning"},
        {add.operator()<game::PlayingChat>(),
         {{R"({"en":"GQCM","data":{}})", "PlayingChat.SetSeverPredefineMsg"},
          {R"({"en":"SMIT","data":{}})", "PlayingChat.DisplyMsgOnUserProfile"},
          {R"({"en":"SEMOJI","data":{}})", "PlayingChat.DisplayImojiOnUserProfile"}},
         "PlayingChat"},
    };
    for (const auto& c : cases) {
        enterScene("Lobby");
        engine::Behaviour* screen = c.screen();
        for (const auto& [envelope, handler] : c.replies) {
            SCOPED_TRACE(envelope);
            const Json e = parse(envelope);
            const auto d = dispatch(e);
            EXPECT_EQ(d.outcome, Outcome::Handled);
            EXPECT_EQ(d.handler, handler);
            // Every reply goes in twice, once with the screen on and once with it off, and the
            // screen is switched on again for the next reply. While it is off, handler names the
            // class that was missing instead of the method.
            screen->setEnabled(false);
            const auto off = dispatch(e);
            EXPECT_EQ(off.outcome, Outcome::Dropped);
            EXPECT_EQ(off.handler, c.missing);
            screen->setEnabled(true);
        }
    }
    // Destroyed with its scene, a screen takes nothing more.
    enterScene("Lobby");
    EXPECT_EQ(dispatch(parse(R"({"en":"MLGN","data":{}})")).outcome, Outcome::Dropped);
}

TEST_F(SocketEventReceiverTest, HandlersGetDataExceptTheTwoThatTakeTheWholeEnvelope) {
    // The tier list reads "data"."category" out of the envelope it is given.
    auto* table = addScreen<game::TabrixController>();
    // The list starts with an earlier entry so that its change to an empty list can be told from a
    // reply that had no effect.
    table->bootValueList = Json::array({"earlier"});
    record("SET", "MatchMacking.OnMatchPlayerFind");
    dispatch(parse(R"({"en":"BVL","data":{"category":[]}})"));
    dispatch(parse(R"({"en":"SET","data":{"tbid":"t"}})"));
    EXPECT_EQ(table->bootValueList, Json::array());
    ASSERT_EQ(calls().args.size(), 1u);
    EXPECT_EQ(calls().args[0], R"({"tbid":"t"})");
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(SocketEventReceiverTest, CodesWithoutHandlersAndAcceptedEchoesChangeNothing) {
    record("PJT", "TabrixController.SetAndSitPlayerOnTable");
    record("BALLSTABLE", "TabrixRoomManager.OnOpponentBallStopedEventRecieved");
    for (const char* code : {"DONE", "FINALBALLSPOS", "POTEDBALL", "STRIPSBALL", "SOLIDBALL", "FLGN", "VOTP",
                             "UUN", "SU", "SR", "AB", "RBR", "FS", "RU", "RL", "CDB", "NOPE"}) {
        const auto d = dispatch(Json{{"en", code}, {"data", Json::object()}});
        EXPECT_EQ(d.outcome, Outcome::Ignored) << code;
    }
    // The registration and recovery replies go to their screens, dropped when those are not loaded.
    for (const char* code : {"REG", "FPWD"})
        EXPECT_EQ(dispatch(Json{{"en", code}, {"data", Json::object()}}).outcome, Outcome::Dropped) << code;
    // Conditions inside the handler's own row.
    EXPECT_EQ(dispatch(parse(R"({"en":"PJT","data":{"uinfo":[{}]}})")).outcome, Outcome::Ignored);
    EXPECT_EQ(dispatch(parse(R"({"en":"BALLSTABLE","data":{}})")).outcome, Outcome::Ignored);
    EXPECT_TRUE(calls().names.empty());
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(SocketEventReceiverTest, HeartbeatChipsPictureAndPopUpsActHere) {
    handler_->isPongReceived = false;
    EXPECT_EQ(dispatch(parse(R"({"en":"HB"})")).outcome, Outcome::Handled);
    EXPECT_TRUE(handler_->isPongReceived);
    EXPECT_EQ(handler_->_socketState, game::SocketState::Running);

    // Starts at -1, which means that nothing was announced. Chips arrive as text and are stored as
    // a number, and listeners must hear the same value as the record holds.
    double announced = -1;
    game::GlobalClass::OnupdateChips.subscribe([&](double v) { announced = v; });
    dispatch(parse(R"({"en":"UC","data":{"chips":"1500.5"}})"));
    EXPECT_DOUBLE_EQ(gs_->_userData.Chips, 1500.5);
    EXPECT_DOUBLE_EQ(announced, 1500.5);

    // No screen is involved for UPAV: the reply is handled by writing the record, and the handler
    // name is the path of that field.
    EXPECT_EQ(dispatch(parse(R"({"en":"UPAV","data":{"image":"avatars/3.png"}})")).handler,
              "GS._userData.ProfilePicture");
    EXPECT_EQ(gs_->_userData.ProfilePicture, "avatars/3.png");

    auto* popup = addErrorPopUp();
    dispatch(parse(R"({"en":"NR","data":{}})"));
    EXPECT_EQ(popup->PopUpType, "NR");
    EXPECT_EQ(shownText(*popup), "Registration|User Not Registered.");
    EXPECT_TRUE(showsOkAlone(*popup));
    // The first pop-up left the cancel button hidden, so it is scaled up again to prove that the
    // second one hides it by itself.
    popup->Btn_Cancel->transform().setLocalScale(engine::Vector3::one());
    // POP carries its text beside data, not inside it, so the msg within data must not be shown.
    // PopUpType goes from NR back to empty, and the type of the earlier pop-up does not linger.
    dispatch(parse(R"({"en":"POP","data":{"msg":"wrong place"},"msg":"Insufficient chips"})"));
    EXPECT_EQ(popup->PopUpType, "");
    EXPECT_EQ(shownText(*popup), "Alert|Insufficient chips");
    EXPECT_TRUE(showsOkAlone(*popup));
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(SocketEventReceiverTest, TurnPassGoesToTheRejoinHandlerWhileRejoining) {
    auto* table = addScreen<game::TabrixController>();
    addScreen<game::ReConnectionHandler>();
    addScreen<game::RoomPlayingManager>();
    // The flag alone decides the path, as all three screens stay loaded throughout. While it is
    // set, TURNPASS and TURNSTART both go to the rejoin handler; once cleared, TURNPASS returns to
    // the table and TURNSTART is ignored.
    table->IsFromRJT = true;
    // Before the match scene is rebuilt the rejoin handler takes it and keeps it off the table.
    EXPECT_EQ(dispatch(parse(R"({"en":"TURNPASS","data":{}})")).handler,
              "ReConnectionHandler (not rebuilt yet)");
    EXPECT_EQ(dispatch(parse(R"({"en":"TURNSTART","data":{}})")).handler,
              "ReConnectionHandler.SetBallPositionOnTurnStartAndResumePlaying");
    table->IsFromRJT = false;
    EXPECT_EQ(dispatch(parse(R"({"en":"TURNPASS","data":{}})")).handler,
              "RoomPlayingManager.CheckAndMatchBallPositions");
    EXPECT_EQ(dispatch(parse(R"({"en":"TURNSTART","data":{}})")).outcome, Outcome::Ignored);
}

TEST_F(SocketEventReceiverTest, ResultWithoutItsScreenIsQueuedAndReplayedInOrderWhenTheMatchStarts) {
    // No receiver for the result exists yet, so both replies are queued as whole envelopes. The
    // replay hands them over once there is one, oldest first, and empties the queue.
    dispatch(parse(R"({"en":"WD","data":{"uid":"u1","chips":180}})"));
    dispatch(parse(R"({"en":"WD","data":{"uid":"u2","chips":90}})"));
    ASSERT_EQ(gs_->RemainingEventList.size(), 2u);
    EXPECT_TRUE(calls().names.empty());

    enterScene("Pool");
    record("WD", "Winning.OnReceiveWinningData");
    gs_->ReplayRemainingEvents();
    EXPECT_TRUE(gs_->RemainingEventList.empty());
    EXPECT_EQ(calls().args,
              (std::vector<std::string>{R"({"uid":"u1","chips":180})", R"({"uid":"u2","chips":90})"}));
}

TEST_F(SocketEventReceiverTest, TheQueueKeepsOnlyTheNewestResultsWhenFlooded) {
    // Three more than the limit go in, numbered from 0. Entries 0, 1 and 2 are pushed out, so the
    // front of the queue must be number 3.
    for (std::size_t i = 0; i < game::GS::kMaxRemainingEvents + 3; ++i)
        dispatch(Json{{"en", "WD"}, {"data", {{"n", i}}}});
    ASSERT_EQ(gs_->RemainingEventList.size(), game::GS::kMaxRemainingEvents);
    EXPECT_EQ(gs_->RemainingEventList[0]["data"]["n"], 3);
}

TEST_F(SocketEventReceiverTest, ResponsesReachTheDispatcherOnlyWhileItIsEnabled) {
    record("MLGN", "Login.OnReceiveLogin");
    // These go through the socket's response event, not through dispatch, because the link between
    // the two is under test: a disabled receiver must not react. One recorded call out of two
    // raises proves that.
    game::SocketHandler::OnSocketResponse.raise(parse(R"({"en":"MLGN","data":{}})"));
    receiver_->setEnabled(false);
    game::SocketHandler::OnSocketResponse.raise(parse(R"({"en":"MLGN","data":{}})"));
    EXPECT_EQ(calls().names.size(), 1u);
}

// --- Login reply -------------------------------------------------------------------------------

class LoginReplyTest : public SocketEventReceiverTest {
  protected:
    void SetUp() override {
        SocketEventReceiverTest::SetUp();
        fake_->open = true;
        // Nothing listens there: a connection is begun and refused, never made.
        useRoomService("ws://127.0.0.1:9/room/");
        room_ = addScreen<game::TabrixRoomManager>();
        table_ = addScreen<game::TabrixController>();
        addScreen<SpyLoadAssetBundle>();
        record("UGS", "AudioManager.SetSound");
        // Set to the opposite of what a login should leave behind, so that the reset of the room
        // and table flags can be seen.
        room_->IsRoomOwner = true;
        table_->isOpponentFind = table_->isUserAlowed = table_->isOpponentAlowed = true;
        gs_->_userData.PassWord = "hunter22";
    }
    // Mixes the forms a backend value may take: bare booleans and numbers beside their text forms
    // in different cases. The arguments steer the outcome, game choosing between this game and
    // another, and tbid naming an unfinished table, with empty or "null" meaning none.
    Json reply(const std::string& game, const std::string& tbid, bool withLoginType = true) {
        Json d = parse(R"({"_id":"a1b2c3","name":"Player42","chips":5000,"image":"","dailyBonusChips":"100",
                           "showDailyBonus":"False","contact":"9876543210","gt":"8ballpool",
                           "enableMusic":true,"enableSound":"false","enableVibration":"TRUE"})");
        if (withLoginType) d["loginType"] = "guest";
        d["game"] = game;
        d["tbid"] = tbid;
        return Json{{"en", "SP"}, {"data", d}};
    }
    std::vector<std::string> sentCodes() const {
        std::vector<std::string> codes;
        for (const auto& r : fake_->sent)
            codes.push_back(r["en"]);
        return codes;
    }
    game::TabrixRoomManager* room_ = nullptr;
    game::TabrixController* table_ = nullptr;
};

TEST_F(LoginReplyTest, FillsTheRecordStoresTheKeysConnectsTheRoomAndOpensTheLobby) {
    auto& store = platform::SettingsStore::instance();
    const auto d = dispatch(reply("8ballPool", ""));
    EXPECT_EQ(d.outcome, Outcome::Handled);
    const auto& u = gs_->_userData;
    EXPECT_EQ(u.Id, "a1b2c3");
    EXPECT_EQ(u.Name, "Player42");
    EXPECT_DOUBLE_EQ(u.Chips, 5000);
    EXPECT_DOUBLE_EQ(u.BonusChips, 100);
    EXPECT_FALSE(u.isBonusShow);
    EXPECT_EQ(u.Ult, "guest");
    EXPECT_EQ(u.GameType, "8ballpool");
    // Two keys differ only in case: ult takes the type of the latest login, while ULT keeps the
    // first one, as a later test shows. Here both end as guest.
    EXPECT_EQ(store.getString("ult"), "guest");
    EXPECT_EQ(store.getString("number"), "9876543210");
    EXPECT_EQ(store.getString("ULT"), "guest");
    EXPECT_EQ(store.getString("USERNAME"), "Player42");
    // The stored text follows the reply: the boolean true becomes "true", while "false" and "TRUE"
    // are kept as they came, without a change of case.
    EXPECT_EQ(store.getString("MusicOn"), "true");
    EXPECT_EQ(store.getString("SoundOn"), "false");
    EXPECT_EQ(store.getString("VibrationOn"), "TRUE");
    // The password goes to the protected store only.
    EXPECT_FALSE(store.hasKey("PASSWORD"));
    EXPECT_EQ(platform::CredentialStore::instance().get("PASSWORD"), "hunter22");
    EXPECT_FALSE(room_->IsRoomOwner);
    EXPECT_FALSE(table_->isOpponentFind || table_->isUserAlowed || table_->isOpponentAlowed);
    // The room service is being reached with the record just filled in.
    EXPECT_TRUE(room_->isConnecting);
    EXPECT_EQ(calls().names,
              (std::vector<std::string>{"LoadAssetBundle.assetsLoadAfterBundle", "AudioManager.SetSound"}));
    EXPECT_EQ(calls().args[0], "gameselection/GameSelection");
    EXPECT_TRUE(fake_->sent.empty());
    EXPECT_EQ(log_.text().find("hunter22"), std::string::npos);
}

TEST_F(LoginReplyTest, APasswordLoginKeepsThePasswordItSignedInWith) {
    // With the record's password cleared, the stored one can only come from the login request sent
    // just before. The log is searched for it as well, because sending a request must not leave
    // the password there.
    gs_->_userData.PassWord.clear();
    handler_->_socketState = game::SocketState::Running;
    handler_->SendData(events_->TavioLogin("ann", "s3cret-pw"));
    dispatch(reply("8ballPool", ""));
    EXPECT_EQ(platform::CredentialStore::instance().get("PASSWORD"), "s3cret-pw");
    EXPECT_EQ(log_.text().find("s3cret-pw"), std::string::npos) << log_.text();
}

TEST_F(LoginReplyTest, AnUnfinishedTableIsRejoinedOnlyAfterAPause) {
    // APP_PAUSE decides between two ways on for the same reply. With F the table id is kept, RPOOL
    // asks for it and the room is not connected; with T nothing is sent and the room is connected
    // instead. The lobby is loaded in both.
    platform::SettingsStore::instance().setString("APP_PAUSE", "F");
    dispatch(reply("8ballPool", "t77"));
    EXPECT_TRUE(gs_->isCanRejoin);
    EXPECT_EQ(gs_->_userData.CurrentTableId, "t77");
    EXPECT_EQ(sentCodes(), std::vector<std::string>{"RPOOL"});
    EXPECT_EQ(fake_->sent[0].dump(), R"({"en":"RPOOL","data":{"_id":"t77","gt":"8ballpool"}})");
    EXPECT_FALSE(room_->isConnecting);
    EXPECT_TRUE(calls().has("LoadAssetBundle.assetsLoadAfterBundle"));

    // Calls and requests are cleared so that the second reply is judged alone. isCanRejoin is
    // still true from the first, so the reply itself has to clear it.
    calls().clear();
    fake_->sent.clear();
    platform::SettingsStore::instance().setString("APP_PAUSE", "T");
    dispatch(reply("8ballPool", "t77"));
    EXPECT_FALSE(gs_->isCanRejoin);
    EXPECT_TRUE(fake_->sent.empty());
    EXPECT_TRUE(room_->isConnecting);
    EXPECT_TRUE(calls().has("LoadAssetBundle.assetsLoadAfterBundle"));
}

TEST_F(LoginReplyTest, AnotherGamesTableAsksToRejoinThatGameAndLoadsNoScene) {
    dispatch(reply("teenpatti", "t5"));
    EXPECT_EQ(fake_->sent.at(0).dump(), R"({"en":"RJG","data":{}})");
    EXPECT_FALSE(calls().has("LoadAssetBundle.assetsLoadAfterBundle"));
    EXPECT_FALSE(room_->isConnecting);

    calls().clear();
    dispatch(reply("teenpatti", "null")); // "null" is no table
    // Without a table the lobby opens, but the room stays unconnected because the game named is
    // not this one. The request count is still 1, left from the first reply.
    EXPECT_TRUE(calls().has("LoadAssetBundle.assetsLoadAfterBundle"));
    EXPECT_FALSE(room_->isConnecting);
    EXPECT_EQ(fake_->sent.size(), 1u);
}

TEST_F(LoginReplyTest, TheFirstLoginTypeStaysRememberedAndAReplyWithoutOneLeavesTheKeys) {
    auto& store = platform::SettingsStore::instance();
    store.setString("ULT", "facebook");
    store.setString("ult", "facebook");
    // The number starts empty and the reply does carry a contact, so its staying empty shows that
    // a reply without loginType skips this key too.
    store.setString("number", "");
    dispatch(reply("8ballPool", "", /*withLoginType=*/false));
    EXPECT_EQ(store.getString("ULT"), "facebook");
    EXPECT_EQ(store.getString("ult"), "facebook");
    EXPECT_EQ(store.getString("number"), "");
    dispatch(reply("8ballPool", ""));
    EXPECT_EQ(store.getString("ULT"), "facebook");
    EXPECT_EQ(store.getString("ult"), "guest");
}

TEST_F(SocketEventReceiverTest, SettingsReplyStoresTheTextsAndAppliesThem) {
    auto* audio = addScreen<game::AudioManager>();
    audio->MusicOn = audio->SoundOn = audio->VibrationOn = true;
    dispatch(parse(
        R"({"en":"UGS","data":{"enableMusic":"\"false\"","enableSound":"true","enableVibration":false}})"));
    auto& store = platform::SettingsStore::instance();
    // The first value is text with quotes inside it; these are stripped before storing, which
    // leaves plain false. The bare boolean for vibration is stored as text too.
    EXPECT_EQ(store.getString("MusicOn"), "false");
    EXPECT_EQ(store.getString("SoundOn"), "true");
    EXPECT_EQ(store.getString("VibrationOn"), "false");
    // Applied: the manager now holds what was stored.
    EXPECT_FALSE(audio->MusicOn);
    EXPECT_TRUE(audio->SoundOn);
    EXPECT_FALSE(audio->VibrationOn);
}

// --- Turn time-out -----------------------------------------------------------------------------

TEST_F(SocketEventReceiverTest, TimeOutPassesOrTakesTheTurnByOwnerRoleAndAbsence) {
    // Who acts on the notice: the time-out alone, the own turn decision, or taking the turn (tell
    // the opponent, take it here, report the table).
    const std::string timedOut = "UserController.IsTimeOut";
    const std::string decide = "GamePlayController.TurnManagement";
    const std::string take = "GamePlayController.ShareTableDataToOurServer";
    struct Case {
        bool mine, shooter, opponentAway, rejoining;
        std::string handler;
        bool turnTakenAfter; // IsTurnTaken starts true
        bool timeOutAfter;
    };
    // The rows follow one rule. If this client has the shooter role or the opponent is away, it
    // acts: it decides its own turn when the time was its own and takes the turn when it was the
    // opponent's. Otherwise only the time-out is noted. Rows with rejoining set give the same
    // result as those without.
    const Case cases[] = {
        {true, true, false, false, decide, true, true},
        {true, false, true, false, decide, true, true},
        {true, false, false, false, timedOut, true, true},
        {true, true, false, true, decide, true, true},
        {false, false, false, false, timedOut, true, true},
        // Taking the turn hands it over afresh, which clears IsTurnTaken whoever shot last.
        {false, true, false, false, take, false, false},
        {false, true, false, true, take, false, false},
        {false, false, true, false, take, false, false},
    };
    fake_->open = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mine=" << c.mine << " S=" << c.shooter << " L=" << c.opponentAway
                                        << " rjt=" << c.rejoining);
        enterScene("Pool");
        auto* room = addScreen<game::TabrixRoomManager>();
        auto* play = addScreen<game::GamePlayController>();
        auto* users = addScreen<game::UserController>();
        auto* table = addScreen<game::TabrixController>();
        table->IsFromRJT = c.rejoining;
        room->isServer = c.shooter;
        room->WhenOpponentLeft = c.opponentAway;
        play->IsTurnTaken = true;
        play->IsCueBallMovable = true;
        users->IsHitCue = true;
        // Starts at 1 so that taking the turn is visible as a change to 0; IsHitCue is set for the
        // same reason.
        users->current_Turn = 1;
        const int turnsBefore = users->turnCount;
        fake_->sent.clear();
        // The log is not cleared between rows. Remembering its length lets the search at the end
        // look at this row's lines alone, so a report from an earlier row cannot satisfy it.
        const std::size_t linesBefore = log_.lines().size();
        // Ids are fixed-length; the notice names the player whose time ran out at its end.
        const auto d =
            dispatch(Json{{"en", "TIMEOUT"}, {"data", {{"timeout", c.mine ? "turn:u1" : "turn:u2"}}}});
        EXPECT_EQ(d.outcome, Outcome::Handled);
        EXPECT_EQ(d.handler, c.handler);
        EXPECT_EQ(play->IsTurnTaken, c.turnTakenAfter);
        EXPECT_EQ(users->IsTimeOut, c.timeOutAfter);
        if (c.handler != take) {
            // Nothing told to the opponent or the backend; the own decision needs a table to judge.
            EXPECT_TRUE(room->SentEvents.empty());
            EXPECT_TRUE(fake_->sent.empty());
            EXPECT_EQ(users->turnCount, turnsBefore);
            continue;
        }
        // The opponent is told this client keeps the ball in hand and takes the turn...
        ASSERT_EQ(room->SentEvents.size(), 1u);
        EXPECT_EQ(room->SentEvents[0].name, "TellOponentSetMyTurn");
        EXPECT_EQ(room->SentEvents[0].payload, Json(true));
        // ...this client takes it...
        EXPECT_TRUE(room->isServer);
        EXPECT_TRUE(table->IsMyTurnSet);
        EXPECT_EQ(users->current_Turn, 0);
        EXPECT_EQ(users->turnCount, turnsBefore + 1);
        EXPECT_FALSE(users->IsHitCue);
        // ...and reports the table with its own id as the turn.
        ASSERT_EQ(fake_->sent.size(), 1u);
        EXPECT_EQ(fake_->sent[0]["en"], "TURNPASS");
        EXPECT_EQ(fake_->sent[0]["data"]["tid"], "u1");
        const auto lines = log_.lines();
        EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                                [](const std::string& l) { return l.ends_with("table report (TIMEOUT)"); }));
    }
}

TEST_F(SocketEventReceiverTest, TimeOutOutsideTheMatchOrWithoutItsFieldDoesNothing) {
    fake_->open = true;
    auto* users = addScreen<game::UserController>();
    addScreen<game::GamePlayController>();
    auto* room = addScreen<game::TabrixRoomManager>();
    // With this role a time-out for u1 would count as a turn decision inside the match. Only the
    // scene stops it here, since the test has not entered Pool yet.
    room->isServer = true;
    EXPECT_EQ(dispatch(parse(R"({"en":"TIMEOUT","data":{"timeout":"u1"}})")).outcome, Outcome::Ignored);
    EXPECT_TRUE(room->SentEvents.empty());
    enterScene("Pool");
    // enterScene destroyed the screens added before, so the pointers are taken afresh; the old
    // ones must not be used past that point.
    users = addScreen<game::UserController>();
    addScreen<game::GamePlayController>();
    room = addScreen<game::TabrixRoomManager>();
    room->isServer = true;
    // Right scene and role this time, but no timeout field, so the missing field alone makes the
    // reply Ignored. It is not counted as malformed.
    EXPECT_EQ(dispatch(parse(R"({"en":"TIMEOUT","data":{}})")).outcome, Outcome::Ignored);
    EXPECT_FALSE(users->IsTimeOut);
    EXPECT_TRUE(room->SentEvents.empty());
    EXPECT_TRUE(fake_->sent.empty());
}

// --- Bad input ---------------------------------------------------------------------------------

TEST_F(SocketEventReceiverTest, MalformedRepliesAreOneErrorLineAndChangeNothing) {
    record("UGS", "AudioManager.SetSound");
    record("POP", "ErrorPopUp.ShowErrorMsg");
    useRoomService("ws://127.0.0.1:9/room/");
    auto* room = addScreen<game::TabrixRoomManager>();
    addScreen<SpyLoadAssetBundle>();
    gs_->_userData.Chips = 10;
    auto& store = platform::SettingsStore::instance();
    store.setString("MusicOn", "True");
    // 500 nested arrays around one number: an id must be a plain value, and the reply has to be
    // refused whatever the depth.
    std::string deep;
    for (int i = 0; i < 500; ++i)
        deep += "[";
    deep += "1";
    for (int i = 0; i < 500; ++i)
        deep += "]";
    const std::string huge(5000, 'x');
    const std::string sp =
        R"({"_id":"a","name":"n","chips":1,"image":"","dailyBonusChips":0,"showDailyBonus":false,"game":"8ballPool"})";
    // Starts each time from the complete login data above and changes one field, which pins the
    // refusal on that field.
    auto spWith = [&](const char* key, const Json& value) {
        Json d = Json::parse(sp);
        d[key] = value;
        return Json{{"en", "SP"}, {"data", d}};
    };
    // Three groups: envelopes with a wrong outer shape, login data with one bad value, and short
    // replies that lack or spoil a field they need. Among the values, 12,5 has a decimal comma,
    // 1e999 is beyond the range of a double, and a numeric 1 or the word yes does not pass for a
    // boolean.
    const std::vector<Json> bad = {
        Json::array({1, 2}),
        Json("SP"),
        Json{{"data", Json::object()}},
        Json{{"en", Json::object()}},
        Json{{"en", "SP"}, {"data", "x"}},
        spWith("chips", "12,5"),
        spWith("chips", "1e999"),
        spWith("dailyBonusChips", Json::object()),
        spWith("showDailyBonus", "yes"),
        spWith("showDailyBonus", 1),
        spWith("enableMusic", "on"),
        spWith("name", huge),
        spWith("_id", Json::parse(deep)),
        spWith("_id", nullptr),
        Json{{"en", "SP"}, {"data", {{"name", "n"}}}},
        Json{{"en", "UC"}, {"data", {{"chips", "NaN"}}}},
        Json{{"en", "UC"}, {"data", Json::object()}},
        Json{{"en", "UGS"}, {"data", {{"enableMusic", "1"}}}},
        Json{{"en", "POP"}, {"data", Json::object()}},
        Json{{"en", "UPAV"}, {"data", {{"image", Json::array()}}}},
    };
    for (const auto& e : bad) {
        // The trace is cut to 120 characters because two of the cases run to a thousand characters
        // and more.
        SCOPED_TRACE(e.dump().substr(0, 120));
        const int before = log_.errors();
        calls().clear();
        const auto d = dispatch(e);
        EXPECT_EQ(d.outcome, Outcome::Rejected);
        EXPECT_EQ(log_.errors(), before + 1);
        EXPECT_TRUE(calls().names.empty());
        EXPECT_FALSE(room->isConnecting);
    }
    // Checked once after the whole list. The reply with bad chips still had a good id and name, so
    // finding u1 and Ann here shows that a refused login is not applied in part.
    EXPECT_EQ(gs_->_userData.Id, "u1");
    EXPECT_EQ(gs_->_userData.Name, "Ann");
    EXPECT_DOUBLE_EQ(gs_->_userData.Chips, 10);
    EXPECT_FALSE(store.hasKey("ULT"));
    EXPECT_EQ(store.getString("MusicOn"), "True");
}

} // namespace
} // namespace tabrix_test
