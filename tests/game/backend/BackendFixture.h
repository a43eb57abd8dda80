#pragma once
// Headless app with the persistent backend managers, private settings files, and spies standing
// in for the screens the dispatcher calls.
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/Login.h"
#include "game/account/LoginProcess.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/UserProfile.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/Winning.h"
#include "game/multiplayer/MatchMacking.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/UserController.h"
#include "game/wallet_social/FeedBack.h"
#include "game/wallet_social/FindFriend.h"
#include "platform/device/Reachability.h"
#include "platform/log/LogCapture.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"
#include "platform/prefs/TestDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tabrix_test {

using game::Json;

/// Every screen operation the spies saw, as "Class.Operation" with the argument's JSON text.
struct Calls {
    std::vector<std::string> names;
    std::vector<std::string> args;
    void add(std::string name, const std::string& arg = {}) {
        names.push_back(std::move(name));
        args.push_back(arg);
    }
    [[nodiscard]] bool has(const std::string& name) const {
        for (const auto& n : names)
            if (n == name) return true;
        return false;
    }
    void clear() {
        names.clear();
        args.clear();
    }
};
inline Calls& calls() {
    static Calls c;
    return c;
}

// clang-format off
struct SpyLogin : game::Login { void OnReceiveLogin() override { calls().add("Login.OnReceiveLogin"); } };
struct SpyLoadAssetBundle : game::LoadAssetBundle {
    void assetsLoadAfterBundle(const std::string& n, const std::string& s) override { calls().add("LoadAssetBundle.assetsLoadAfterBundle", n + "/" + s); } };
struct SpyErrorPopUp : game::ErrorPopUp {
    void ShowErrorMsg(const std::string& h, const std::string& m) override { calls().add("ErrorPopUp.ShowErrorMsg", h + "|" + m); }
    void SetBtnPosition(int n) override { calls().add("ErrorPopUp.SetBtnPosition", std::to_string(n)); }
    void CloseErrorPopUp() override { calls().add("ErrorPopUp.CloseErrorPopUp"); } };
struct SpyAudioManager : game::AudioManager { void SetSound() override { calls().add("AudioManager.SetSound"); } };
struct SpyUserProfile : game::UserProfile {
    void OnReceiveMPData(const Json& d) override { calls().add("UserProfile.OnReceiveMPData", d.dump()); }
    void OnReceiveGALEvent(const Json& d) override { calls().add("UserProfile.OnReceiveGALEvent", d.dump()); }
    void updateProfilePicture() override { calls().add("UserProfile.updateProfilePicture"); } };
struct SpyFindFriend : game::FindFriend {
    void OnReceveSearchFriendData(const Json& d) override { calls().add("FindFriend.OnReceveSearchFriendData", d.dump()); }
    void OnReceiveRequestedUserList(const Json& d) override { calls().add("FindFriend.OnReceiveRequestedUserList", d.dump()); }
    void OnReceivePendingFriendList(const Json& d) override { calls().add("FindFriend.OnReceivePendingFriendList", d.dump()); } };
struct SpyFeedBack : game::FeedBack { void OnReceiveFeedbackUsers(const Json& d) override { calls().add("FeedBack.OnReceiveFeedbackUsers", d.dump()); } };
struct SpyTabrixController : game::TabrixController {
    void OnReceiveBootValueForEightBallPool(const Json& e) override { calls().add("TabrixController.OnReceiveBootValueForEightBallPool", e.dump()); }
    void SetGameTableInformation(const Json& e) override { calls().add("TabrixController.SetGameTableInformation", e.dump()); }
    void SetAndSitPlayerOnTable(const Json& s) override { calls().add("TabrixController.SetAndSitPlayerOnTable", s.dump()); }
    void OnRecievdRJT(const Json& d) override { calls().add("TabrixController.OnRecievdRJT", d.dump()); } };
struct SpyMatchMacking : game::MatchMacking { void OnMatchPlayerFind(const Json& d) override { calls().add("MatchMacking.OnMatchPlayerFind", d.dump()); } };
struct SpyReConnectionHandler : game::ReConnectionHandler {
    void PassTurnSetDataOnTableAndResumePlaying(const Json& d) override { calls().add("ReConnectionHandler.PassTurnSetDataOnTableAndResumePlaying", d.dump()); }
    void SetBallPositionOnTurnStartAndResumePlaying(const Json& d) override { calls().add("ReConnectionHandler.SetBallPositionOnTurnStartAndResumePlaying", d.dump()); } };
struct SpyRoomPlayingManager : game::RoomPlayingManager { void CheckAndMatchBallPositions(const Json& d) override { calls().add("RoomPlayingManager.CheckAndMatchBallPositions", d.dump()); } };
struct SpyTabrixRoomManager : game::TabrixRoomManager {
    void OnOpponentBallStopedEventRecieved(const Json& d) override { calls().add("TabrixRoomManager.OnOpponentBallStopedEventRecieved", d.dump()); }
    void TellOponentSetMyTurn(bool b) override { calls().add("TabrixRoomManager.TellOponentSetMyTurn", b ? "true" : "false"); }
    void SetMyTurn(bool b) override { calls().add("TabrixRoomManager.SetMyTurn", b ? "true" : "false"); }
    void ConectRoomServerUsingUserData(const std::string&, const std::string& n) override { calls().add("TabrixRoomManager.ConectRoomServerUsingUserData", n); } };
struct SpyGamePlayController : game::GamePlayController {
    void TurnManagement(const std::string& f) override { calls().add("GamePlayController.TurnManagement", f); }
    void ShareTableDataToOurServer(const std::string& t, const std::string& f) override { calls().add("GamePlayController.ShareTableDataToOurServer", t + "|" + f); }
    void OnUserExitGame(const Json& d) override { calls().add("GamePlayController.OnUserExitGame", d.dump()); } };
struct SpyUserController : game::UserController { void OnUserTurnTaken() override { calls().add("UserController.OnUserTurnTaken"); } };
struct SpyWinning : game::Winning {
    void OnReceiveWinningData(const Json& d) override { calls().add("Winning.OnReceiveWinningData", d.dump()); }
    void CheckOpponentAndDecideWinner(const Json& d) override { calls().add("Winning.CheckOpponentAndDecideWinner", d.dump()); } };
struct SpyPlayingChat : game::PlayingChat {
    void SetSeverPredefineMsg(const Json& d) override { calls().add("PlayingChat.SetSeverPredefineMsg", d.dump()); }
    void DisplyMsgOnUserProfile(const Json& d) override { calls().add("PlayingChat.DisplyMsgOnUserProfile", d.dump()); }
    void DisplayImojiOnUserProfile(const Json& d) override { calls().add("PlayingChat.DisplayImojiOnUserProfile", d.dump()); } };
// clang-format on

/// A transport that records what the manager asks of it; tests raise its events by hand.
class FakeTransport : public game::SocketTransport {
  public:
    struct Shared {
        std::string url;
        int connects = 0;
        int closes = 0;
        int markNotConnected = 0;
        bool open = false;
        std::string sid = "sid-1";
        std::vector<Json> sent; ///< emitted while open
        std::vector<Json> lost; ///< emitted while not open
        std::map<std::string, Handler> handlers;
        void raise(const std::string& event, const Json& payload = nullptr) {
            auto it = handlers.find(event);
            if (it != handlers.end()) it->second(payload);
        }
    };
    explicit FakeTransport(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    bool setUrl(const std::string& url) override {
        s_->url = url;
        return true;
    }
    void connect() override { ++s_->connects; }
    void markNotConnected() override { ++s_->markNotConnected; }
    void on(const std::string& event, Handler h) override { s_->handlers[event] = std::move(h); }
    void emit(const std::string&, const Json& payload) override {
        (s_->open ? s_->sent : s_->lost).push_back(payload);
    }
    void close() override { ++s_->closes; }
    std::string sessionId() const override { return s_->sid; }
    void clearSessionId() override { s_->sid.clear(); }

  private:
    std::shared_ptr<Shared> s_;
};

/// One headless app per test with the app-wide managers on a persistent object.
class BackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calls().clear();
        platform::Reachability::setOverride(platform::NetworkReachability::Lan);
        platform::SettingsStore::openDefault(dir_ / "settings.json");
        platform::CredentialStore::openDefault(dir_ / "credentials" / "credentials.json");
        app_ = std::make_unique<engine::Application>();
        scene_ = &app_->scenes().createEmptyScene("Splash");
        managers_ = scene_->createObject("Managers");
        app_->scenes().dontDestroyOnLoad(managers_);
        gs_ = managers_->addComponent<game::GS>();
        managers_->addComponent<game::GlobalClass>();
        if (useFakeTransport()) {
            fake_ = std::make_shared<FakeTransport::Shared>();
            game::SocketHandler::TransportFactory = [s = fake_] {
                return std::make_unique<FakeTransport>(s);
            };
        }
        handler_ = managers_->addComponent<game::SocketHandler>();
        game::SocketHandler::TransportFactory = nullptr;
        events_ = managers_->addComponent<game::SocketEventManager>();
        receiver_ = managers_->addComponent<game::SocketEventReceiver>();
        dispatchId_ = game::SocketEventReceiver::OnDispatched.subscribe(
            [this](const game::SocketEventReceiver::Dispatch& d) { dispatched_.push_back(d); });
    }
    void TearDown() override {
        game::SocketEventReceiver::OnDispatched.unsubscribe(dispatchId_);
        app_.reset();
        game::SocketHandler::OnSocketResponse.clear();
        game::SocketHandler::OnSocketOpenCustomCall.clear();
        game::GlobalClass::OnupdateChips.clear();
        platform::Reachability::setOverride(std::nullopt);
    }
    virtual bool useFakeTransport() const { return true; }

    /// Adds a component on its own object of the active scene (a screen of the loaded scene).
    template <class T> T* addScreen() {
        return scene()->createObject(typeid(T).name())->template addComponent<T>();
    }
    engine::Scene* scene() { return app_->scenes().activeScene(); }
    /// Replaces the active scene with an empty one named `name`.
    void enterScene(const std::string& name) { app_->scenes().createEmptyScene(name); }

    /// Feeds one response to the dispatcher and returns what became of it.
    game::SocketEventReceiver::Dispatch dispatch(const Json& e) {
        dispatched_.clear();
        receiver_->ReceiveData(e);
        EXPECT_EQ(dispatched_.size(), 1u);
        return dispatched_.empty() ? game::SocketEventReceiver::Dispatch{} : dispatched_.back();
    }

    /// Runs frames of `dt` for `seconds` of app time.
    void run(double seconds, float dt = 0.05f) { app_->runFor(seconds, dt); }

    /// For tests on real sockets: a frame of 0.04 s every 10 ms of the clock (app time runs four
    /// times faster, the network at the clock's pace) until `done` holds or `appSeconds` pass.
    bool pump(
        double appSeconds, const std::function<bool()>& done = [] { return false; }) {
        const double end = app_->time().realtimeSinceStartup() + appSeconds;
        while (app_->time().realtimeSinceStartup() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            app_->advance(0.04f);
        }
        return done();
    }

    TestDir dir_;
    LogCapture log_;
    std::unique_ptr<engine::Application> app_;
    engine::Scene* scene_ = nullptr;
    engine::GameObject* managers_ = nullptr;
    game::GS* gs_ = nullptr;
    game::SocketHandler* handler_ = nullptr;
    game::SocketEventManager* events_ = nullptr;
    game::SocketEventReceiver* receiver_ = nullptr;
    std::shared_ptr<FakeTransport::Shared> fake_;
    std::vector<game::SocketEventReceiver::Dispatch> dispatched_;
    game::Event<const game::SocketEventReceiver::Dispatch&>::Id dispatchId_ = 0;
};

} // namespace tabrix_test
