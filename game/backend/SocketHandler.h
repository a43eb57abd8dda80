#pragma once
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/backend/SocketState.h"
#include "game/backend/SocketTransport.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

/// Owns the one Socket.IO connection to the backend: sends every request as "req", hands every
/// "res" to the dispatcher, runs the application heartbeat "HB" with its own time-out, and
/// reconnects after a close, announcing each re-opened connection so the player is signed in again.
class SocketHandler : public engine::Singleton<SocketHandler> {
  public:
    /// Makes the transport; tests put a fake here. Default: the platform's Socket.IO client.
    static inline std::function<std::unique_ptr<SocketTransport>()> TransportFactory;

    std::unique_ptr<SocketTransport> socket;
    SocketState _socketState = SocketState::None;
    bool isCanSendRLR = false;
    int pingMissCounter = 0;
    bool isSocketClose = false;
    bool isPongReceived = false;
    bool socketopen = false;

    /// Every backend response, decoded to an object.
    static inline engine::Event<const platform::Json&> OnSocketResponse;
    /// Raised once for every open that follows a close (never for the first open).
    static inline engine::Event<> OnSocketOpenCustomCall;

    /// Heartbeats tolerated without an answer before the connection is closed.
    static constexpr int kToleratedMisses = 1;
    /// Deepest nesting accepted in a response that arrives as JSON text.
    static constexpr std::size_t kMaxResponseDepth = 64;

    SocketHandler();
    ~SocketHandler() override;

    void onAwake() override;
    /// Takes the heartbeat answer "HB".
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroyed() override;

    /// Prepares and starts the connection from GamesConfig.SocketServerURL.
    void Create();
    /// Asks the client to connect unless already connected.
    void Connect();
    /// True in `Open` or `Running`.
    [[nodiscard]] bool IsConnected() const;
    /// Closes an open connection (clears the session id, stops the client's own reconnecting).
    void CloseSocket();
    /// Logs (redacted, never "HB") and emits `obj` as "req". Lost when not connected.
    void SendData(const platform::Json& obj);

    // Event handlers of the client.
    void TestOpen();
    void TestError();
    void TestClose();
    void TestResponse(const platform::Json& payload);
    void OnReceivePong();

    /// Decodes a "res" payload: an object as is, a string holding a JSON object parsed once.
    /// Anything else gives one error line and no value.
    [[nodiscard]] static std::optional<platform::Json> DecodeResponse(const platform::Json& payload);

  private:
    void Init();
    engine::Sequence heartbeat();
    engine::Sequence reconnect();
    void showConnectionPopup();

    bool initialised_ = false;
    BackendReplies::Subscription heartbeatReply_;
};

} // namespace game
