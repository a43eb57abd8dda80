/*
 * Owns the room client and carries its callbacks to the component. `client()` builds the client
 * and its listener on first use, the listener forwards each callback to an `On...` method, and
 * `update` drives the hello and ready check and the table hand-over to a returned opponent.
 * Disabling drops the event and reply subscriptions but keeps the client and its listener;
 * `onDestroyed` takes those down.
 */
#include "game/multiplayer/TabrixRoomManager.h"

#include "engine/app/Application.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomListener.h"

namespace game {

using platform::RoomValue;

// The room client's callbacks, on the main thread.
class TabrixRoomManager::Listener : public platform::RoomListener {
  public:
    // Holds a plain reference, so the listener must not be called once the manager is gone;
    // `onDestroyed` sees to that.
    explicit Listener(TabrixRoomManager& owner) : owner_(owner) {}
    void connectedToMaster() override { owner_.OnConnectedToMaster(); }
    void joinRandomFailed(const std::string&) override { owner_.OnJoinRandomFailed(); }
    void createRoomFailed(const std::string& message) override { owner_.OnCreateRoomFailed(message); }
    void createdRoom(const platform::RoomInfo&) override { owner_.OnCreatedRoom(); }
    void joinedRoom(const platform::RoomInfo& room) override { owner_.OnJoinedRoom(room); }
    void playerLeft(const platform::RoomActor& actor, bool inactive) override {
        owner_.OnPlayerLeftRoom(actor, inactive);
    }
    void event(std::uint8_t code, const RoomValue& value, int) override { owner_.OnEvent(code, value); }
    void disconnected(platform::RoomDisconnectCause cause) override { owner_.OnDisconnected(cause); }
    void rejoinFailed(const std::string& message) override { owner_.OnRejoinFailed(message); }

  private:
    TabrixRoomManager& owner_;
};

// Defined here rather than in the header because the unique_ptr members need `Listener` and
// `RoomClient` as complete types.
TabrixRoomManager::TabrixRoomManager() = default;
TabrixRoomManager::~TabrixRoomManager() = default;

void TabrixRoomManager::onAwake() {
    client(); // the event handler is registered for the component's whole life
}

void TabrixRoomManager::onEnable() {
    subscribeOwnEvents();
    ballStableReply_ = BackendReplies::subscribe(
        "BALLSTABLE", "TabrixRoomManager.OnOpponentBallStopedEventRecieved",
        [this](const BackendReplies::Reply& r) { OnOpponentBallStopedEventRecieved(r.data); });
}

void TabrixRoomManager::onDisable() {
    ownEvents_.clear();
    ballStableReply_.reset();
}

void TabrixRoomManager::onDestroyed() {
    // The order matters: the client holds a raw pointer to the listener, so it is detached and
    // destroyed before the listener is freed.
    if (client_) client_->setListener(nullptr);
    client_.reset();
    listener_.reset();
}

void TabrixRoomManager::onApplicationQuit() {
    // Tests the pointer instead of calling `client()`, which would create a client only to close
    // it.
    if (!client_) return;
    if (client_->isInRoom()) client_->leaveRoom();
    if (client_->isConnecting()) client_->disconnect();
}

// The post function is chosen once, when the client is built: one built without an app keeps
// discarding callbacks even if an app starts later. The queue is captured by reference and must
// outlive the client.
platform::RoomClient& TabrixRoomManager::client() {
    if (!client_) {
        platform::PostFn post;
        if (auto* app = engine::Application::currentOrNull()) {
            auto& queue = app->mainThread();
            post = [&queue](std::function<void()> fn) { queue.post(std::move(fn)); };
        } else {
            // Without a running app nothing drains a queue; the client stays unconnected anyway.
            post = [](std::function<void()>) {};
        }
        client_ = std::make_unique<platform::RoomClient>(std::move(post));
        listener_ = std::make_unique<Listener>(*this);
        client_->setListener(listener_.get());
    }
    return *client_;
}

void TabrixRoomManager::update() {
    helloAndReady();
    shareTableWithReturnedOpponent();
}

} // namespace game
