/*
 * Runs the connection as a state machine around _socketState. Create accepts the address, Init
 * registers the event handlers and starts the timers, and the handlers then move the state. They
 * also leave flags for later work: isSocketClose is polled by the repeating check that starts
 * reconnect(), and socketopen is consumed by update(), which announces a re-opened connection. The
 * heartbeat closes a connection that stops answering, and the resulting close event leads back
 * into the reconnect path.
 */
#include "game/backend/SocketHandler.h"

#include "engine/app/Application.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SocketIoTransport.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/rules/GamePlayController.h"
#include "platform/json/JsonRead.h"
#include "platform/json/JsonReader.h"
#include "platform/log/Log.h"
#include "platform/log/Redact.h"

using platform::Json;
using platform::JsonRead;

namespace game {

SocketHandler::SocketHandler() = default;
SocketHandler::~SocketHandler() = default;

void SocketHandler::onAwake() {
    _socketState = SocketState::None;
    if (TransportFactory) {
        socket = TransportFactory();
    } else {
        // The poster brings the client's callbacks to the main thread, so the flags and state here
        // need no lock.
        socket = std::make_unique<SocketIoTransport>(engine::Application::current().mainThread().poster());
    }
}

void SocketHandler::onEnable() {
    heartbeatReply_ = BackendReplies::subscribe("HB", "SocketHandler.OnReceivePong",
                                                [this](const BackendReplies::Reply&) { OnReceivePong(); });
}

void SocketHandler::onDisable() {
    heartbeatReply_.reset();
}

// The registered handlers capture `this`, so the transport is let go before this object is.
void SocketHandler::onDestroyed() {
    socket.reset();
}

void SocketHandler::Create() {
    if (initialised_) {
        platform::Log::info("socket: already created");
        return;
    }
    if (!NetworkCheck::IsInternetConnection()) {
        // Tries again each second while offline. initialised_ is still false, so the retry passes
        // the guard above.
        invoke("Create", 1.0f, [this] { Create(); });
        return;
    }
    const std::string url = GamesConfig::Inst ? GamesConfig::Inst->SocketServerURL : std::string{};
    if (url.empty() || !socket || !socket->setUrl(url)) {
        platform::Log::error("socket: no usable socket address; not connecting");
        return;
    }
    // Set only once the address has been accepted, so a failed attempt can be repeated by calling
    // Create again.
    initialised_ = true;
    _socketState = SocketState::None;
    invoke("Init", 1.0f, [this] { Init(); });
}

void SocketHandler::Init() {
    // The handlers must be in place before Connect runs a second later, or the first events could
    // be missed.
    socket->on("open", [this](const Json&) { TestOpen(); });
    socket->on("error", [this](const Json&) { TestError(); });
    socket->on("close", [this](const Json&) { TestClose(); });
    socket->on("res", [this](const Json& payload) { TestResponse(payload); });
    // A heartbeat can be answered in two ways: by this event, or by a "res" with code "HB" that
    // comes back through the dispatcher. Both end in OnReceivePong.
    socket->on("hb", [this](const Json&) { OnReceivePong(); });
    startSequence(heartbeat(), "Heartbeat");
    invoke("Connect", 1.0f, [this] { Connect(); });
    invokeRepeating("ReconnectCheck", 1.0f, 2.0f, [this] {
        if (!isSocketClose) return;
        // Cleared before the sequence starts, so one close starts one reconnect and not another at
        // every two-second check.
        isSocketClose = false;
        startSequence(reconnect(), "Reconnect");
    });
}

void SocketHandler::Connect() {
    if (IsConnected() || !socket) return;
    socket->connect();
}

bool SocketHandler::IsConnected() const {
    return _socketState == SocketState::Open || _socketState == SocketState::Running;
}

void SocketHandler::CloseSocket() {
    if (!IsConnected() || !socket) return;
    socket->clearSessionId();
    // Stop the client's own retries first, so nothing reconnects behind the reconnect check.
    socket->markNotConnected();
    // The state is not changed here; it becomes Close when the "close" event arrives in TestClose.
    socket->close();
}

void SocketHandler::SendData(const Json& obj) {
    const Json* en = JsonRead::field(obj, "en");
    const std::string code = en ? JsonRead::text(*en) : std::string{};
    // Heartbeats are left out because they would fill the log every few seconds. A request without
    // "en" is still logged.
    if (code != "HB") platform::Log::info("req " + platform::redactDump(obj));
    if (socket) socket->emit("req", obj);
}

void SocketHandler::showConnectionPopup() {
    // Shown only while a game controller exists; elsewhere a lost connection is handled without a
    // pop-up.
    if (!GamePlayController::Inst || !ErrorPopUp::Inst) return;
    ErrorPopUp::Inst->ShowErrorMsg("Alert", "Week Connection - Restoring Network...");
    ErrorPopUp::Inst->SetBtnPosition(0);
    ErrorPopUp::Inst->PopUpType.clear();
}

void SocketHandler::TestOpen() {
    socketopen = true;
    _socketState = SocketState::Open;
    if (ErrorPopUp::Inst) ErrorPopUp::Inst->CloseErrorPopUp();
}

void SocketHandler::TestError() {
    _socketState = SocketState::Error;
    showConnectionPopup();
}

void SocketHandler::TestClose() {
    isSocketClose = true;
    // Marks the next open as a re-open, which update() announces.
    isCanSendRLR = true;
    _socketState = SocketState::Close;
    showConnectionPopup();
}

std::optional<Json> SocketHandler::DecodeResponse(const Json& payload) {
    if (payload.is_object()) return payload;
    if (payload.is_string()) {
        // Some servers send the reply as JSON text: decode it once, escapes and all.
        const auto& text = payload.get_ref<const std::string&>();
        platform::JsonReadError error;
        // The text came inside a packet, which the transport has capped in size.
        auto parsed = platform::JsonReader::parse<Json>(
            text, platform::JsonLimits{text.size(), kMaxResponseDepth}, error);
        if (!parsed) {
            platform::Log::error("res: reply text: " + error.text() + "; dropped");
            return std::nullopt;
        }
        // Valid JSON is not enough: the text [1] parses but is dropped, and so is an object that
        // was encoded as text twice.
        if (parsed->is_object()) return std::move(*parsed);
        platform::Log::error("res: reply text is not a JSON object; dropped");
        return std::nullopt;
    }
    platform::Log::error(std::string("res: reply is a JSON ") + payload.type_name() +
                         ", not an object; dropped");
    return std::nullopt;
}

void SocketHandler::TestResponse(const Json& payload) {
    // Traffic of any kind proves the connection is alive, so this comes before decoding and holds
    // even for a reply that is then dropped.
    _socketState = SocketState::Running;
    auto obj = DecodeResponse(payload);
    if (!obj) return;
    const Json* en = JsonRead::field(*obj, "en");
    if (!(en && JsonRead::text(*en) == "HB")) platform::Log::info("res " + platform::redactDump(*obj));
    if (OnSocketResponse.hasListeners()) OnSocketResponse.raise(*obj);
}

void SocketHandler::OnReceivePong() {
    isPongReceived = true;
    _socketState = SocketState::Running;
}

// On the first open isCanSendRLR is false, so only socketopen is cleared. After a close both flags
// are set and the event is raised once; clearing them first keeps later frames silent.
void SocketHandler::update() {
    if (!socketopen) return;
    socketopen = false;
    if (!isCanSendRLR) return;
    isCanSendRLR = false;
    platform::Log::info("socket re-opened");
    if (OnSocketOpenCustomCall.hasListeners()) OnSocketOpenCustomCall.raise();
}

engine::Sequence SocketHandler::heartbeat() {
    co_await engine::WaitRealSeconds(5.0f);
    for (;;) {
        if (!IsConnected()) {
            co_await engine::WaitRealSeconds(1.0f);
            continue;
        }
        // Cleared only here: an answer that comes after its check counts for the next one.
        isPongReceived = false;
        SendData(Json{{"en", "HB"}});
        co_await engine::WaitRealSeconds(3.0f);
        if (isPongReceived) {
            pingMissCounter = 0;
            continue;
        }
        // With one miss tolerated: a beat sent at 5 s and unanswered at 8 s makes the count 1,
        // which is not above 1, so another goes out at once. Unanswered at 11 s, the count is 2
        // and the connection is closed.
        if (++pingMissCounter > kToleratedMisses) {
            platform::Log::error("socket: heartbeat unanswered twice; closing");
            if (NetworkCheck::Inst) NetworkCheck::Inst->IsOurServerConnected([](bool) {});
            // Reset before closing, so the next connection starts with a full allowance.
            pingMissCounter = 0;
            CloseSocket();
        }
    }
}

engine::Sequence SocketHandler::reconnect() {
    for (;;) {
        // Tested again after each wait, so the sequence ends if the connection has recovered or
        // another attempt is under way.
        if (_socketState != SocketState::Close && _socketState != SocketState::Error) co_return;
        if (GamesConfig::Inst && GamesConfig::Inst->_serverConfig.m_Mode) {
            co_await engine::WaitRealSeconds(1.0f);
            continue;
        }
        if (!NetworkCheck::IsInternetConnection()) {
            co_await engine::WaitRealSeconds(2.0f);
            continue;
        }
        // Connecting does not count as connected, so Connect() goes ahead, and any other waiting
        // reconnect sequence stops at its next test.
        _socketState = SocketState::Connecting;
        isCanSendRLR = true;
        Connect();
        co_return;
    }
}

} // namespace game
