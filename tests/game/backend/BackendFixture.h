#pragma once
// Headless app with the persistent backend managers, private settings files, and recorders that
// subscribe to backend replies in place of the screens that take them. Receivers that act on other
// managers are the real ones, seen through what they send and the state they leave.
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/Login.h"
#include "game/account/LoginProcess.h"
#include "game/backend/ServerSettings.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"
#include "game/core/BackendReplies.h"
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
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tabrix_test {

using platform::Json;

/// Every receiver call the recorders and stand-ins saw, as "Class.Operation" with its argument as text.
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

/// Stands in for the scene loader (the desktop app has its own): records what it was asked to load.
struct SpyLoadAssetBundle : game::LoadAssetBundle {
    void assetsLoadAfterBundle(const std::string& n, const std::string& s) override {
        calls().add("LoadAssetBundle.assetsLoadAfterBundle", n + "/" + s);
    }
};
/// Subscribes in place of a screen: each reply of a recorded code goes into `calls()` under the
/// given name with its "data" as JSON text, and counts as handled by that name.
class ReplyRecorder {
  public:
    void record(const std::string& code, const std::string& name) {
        subscriptions_.push_back(game::BackendReplies::subscribe(
            code, name, [name](const game::BackendReplies::Reply& r) { calls().add(name, r.data.dump()); }));
    }
    void clear() { subscriptions_.clear(); }

  private:
    std::vector<game::BackendReplies::Subscription> subscriptions_;
};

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
        std::vector<platform::Json> sent; ///< emitted while open
        std::vector<platform::Json> lost; ///< emitted while not open
        std::map<std::string, Handler> handlers;
        void raise(const std::string& event, const platform::Json& payload = nullptr) {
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
    void emit(const std::string&, const platform::Json& payload) override {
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
        recorder_.clear();
        game::SocketEventReceiver::OnDispatched.unsubscribe(dispatchId_);
        app_.reset();
        game::SocketHandler::OnSocketResponse.clear();
        game::SocketHandler::OnSocketOpenCustomCall.clear();
        game::GlobalClass::OnupdateChips.clear();
        platform::Reachability::setOverride(std::nullopt);
        if (savedSettings_) game::ServerSettings::setCurrent(*savedSettings_);
    }
    virtual bool useFakeTransport() const { return true; }

    /// Points the room service of the current tier at `url` until the test ends: "" for none (a
    /// connection is refused with one error line), a closed loopback port to see one being made.
    void useRoomService(const std::string& url) {
        if (!savedSettings_) savedSettings_ = game::ServerSettings::current();
        game::ServerSettings s = *savedSettings_;
        s.roomUrls[static_cast<int>(s.serverType)] = url;
        game::ServerSettings::setCurrent(s);
    }

    /// Adds a component on its own object of the active scene (a screen of the loaded scene).
    template <class T> T* addScreen() {
        return scene()->createObject(typeid(T).name())->template addComponent<T>();
    }
    /// Records every reply of `code` under `name` in place of its screen (see ReplyRecorder).
    void record(const std::string& code, const std::string& name) { recorder_.record(code, name); }
    /// The shared pop-up with its texts and buttons, as the scenes lay it out.
    game::ErrorPopUp* addErrorPopUp() {
        engine::GameObject* box = scene()->createObject("ErrorPopUp");
        for (const char* part : {"Header", "ErrorMsg"})
            box->createChild(part)->addComponent<engine::Text>();
        box->createChild("Btn_Ok");
        box->createChild("Btn_Cancel");
        return box->addComponent<game::ErrorPopUp>();
    }
    /// "header|message" as the pop-up shows them.
    static std::string shownText(const game::ErrorPopUp& p) {
        return textOf(p.Header) + "|" + textOf(p.ErrorMsg);
    }
    /// The pop-up shows "ok" alone (button layout 1).
    static bool showsOkAlone(const game::ErrorPopUp& p) {
        return p.Btn_Ok->transform().localScale() == engine::Vector3::one() &&
               p.Btn_Cancel->transform().localScale() == engine::Vector3::zero();
    }
    static std::string textOf(const engine::GameObject* g) {
        auto* t = g ? g->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    engine::Scene* scene() { return app_->scenes().activeScene(); }
    /// Replaces the active scene with an empty one named `name`.
    void enterScene(const std::string& name) { app_->scenes().createEmptyScene(name); }

    /// Feeds one response to the dispatcher and returns what became of it.
    game::SocketEventReceiver::Dispatch dispatch(const platform::Json& e) {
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
    ReplyRecorder recorder_;
    std::vector<game::SocketEventReceiver::Dispatch> dispatched_;
    std::optional<game::ServerSettings> savedSettings_;
    engine::Event<const game::SocketEventReceiver::Dispatch&>::Id dispatchId_ = 0;
};

} // namespace tabrix_test
