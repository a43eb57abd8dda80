/*
 * Runs a Socket.IO client over a WebSocket, split between two threads. SocketIoClient and Owner
 * belong to the owner thread, while Core runs the connection on the I/O thread, and the two sides
 * talk by posting tasks. Core takes an attempt from Idle through Connecting to Open, and back to
 * Idle when the transport closes, then retries after a growing delay while the client is marked
 * connected. Events return through Owner, tagged with their attempt number, so that late news of a
 * connection the owner already closed is dropped. An address must be set before connect() can
 * start an attempt.
 */
#include "platform/net/SocketIoClient.h"

#include "platform/json/JsonReader.h"
#include "platform/log/Log.h"
#include "platform/net/IoThread.h"
#include "platform/net/PostGate.h"
#include "platform/net/SocketIoPacket.h"
#include "platform/net/Url.h"
#include "platform/net/WebSocketClient.h"
#include "platform/net/detail/IoThreadAccess.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <unordered_map>

namespace platform {

namespace {
constexpr const char* kQuery = "EIO=4&transport=websocket";
constexpr const char* kClosedByClient = "closed by client";

// These three names are produced by the client itself and share the handler map with server
// events. A server event called "open" would otherwise make Owner::deliver flip the open flag.
bool isReservedEvent(const std::string& name) {
    return name == "open" || name == "error" || name == "close";
}
} // namespace

// Owner-thread side: handlers and the state the owner reads.
struct SocketIoClient::Owner {
    // Core posts deliveries through this gate, and the client's destructor closes it.
    std::shared_ptr<PostGate> gate;
    std::unordered_map<std::string, Handler> handlers;
    bool alive = true;
    bool open = false;
    std::string sid;
    // Attempt numbers start at 1, because Core counts up before each attempt, so 0 here and in
    // reportedAttempt matches no real attempt.
    std::uint64_t openAttempt = 0;     // the connection attempt that is open
    std::uint64_t reportedAttempt = 0; // an attempt whose close the owner was told of already

    // An event of connection attempt `attempt`, from the I/O thread.
    void deliver(std::uint64_t attempt, const std::string& name, const Json& payload) {
        // The posted task holds its own reference to Owner, so it can run after the client is
        // gone; this flag then keeps it from calling handlers.
        if (!alive) return;
        // close() has already dispatched "close" for this attempt. Without this check the
        // transport's later report would tell the owner a second time, or clear the open flag of a
        // state that has moved on.
        if ((name == "error" || name == "close") && attempt == reportedAttempt) return;
        if (name == "open") {
            open = true;
            openAttempt = attempt;
            // The id stays in place after a close, until the next open replaces it or
            // clearSessionId() empties it.
            sid = payload.value("sid", std::string());
        } else if (name == "close") {
            open = false;
        }
        dispatch(name, payload);
    }

    // Calls the handler without touching the connection state, which lets close() announce itself
    // after it has updated that state on its own.
    void dispatch(const std::string& name, const Json& payload) {
        if (!alive) return;
        const auto it = handlers.find(name);
        if (it == handlers.end()) return;
        const Handler handler = it->second; // the handler may replace itself
        // A std::exception from a handler is logged here, so it does not travel on into whatever
        // runs the owner's posted tasks.
        try {
            handler(payload);
        } catch (const std::exception& e) {
            Log::error("socket.io: handler of '" + JsonReader::cut(name) + "' threw: " + e.what());
        }
    }
};

// I/O-thread side: the Engine.IO and Socket.IO state machine. Every member is touched only on the
// I/O thread; the owner talks to it by posting, and sends emits through the direct sender.
class SocketIoClient::Core : public std::enable_shared_from_this<Core> {
  public:
    Core(std::shared_ptr<IoThread> io, std::shared_ptr<Owner> owner, SocketIoOptions options)
        : io_(std::move(io)), owner_(std::move(owner)), options_(options) {
        WebSocketOptions wsOptions;
        wsOptions.connectTimeout = options_.connectTimeout;
        wsOptions.maxMessageSize = options_.maxPacketBytes;
        // Runs inline: this client's owner thread is the I/O thread.
        ws_ = std::make_unique<WebSocketClient>([](std::function<void()> fn) { fn(); }, io_, wsOptions);
        direct_ = ws_->directSend();
    }

    /// Sends an event's text straight to the socket from any thread while the namespace is open.
    [[nodiscard]] WebSocketClient::DirectSend directSend() const { return direct_; }

    // Kept apart from the constructor because weak_from_this and shared_from_this work only once a
    // shared_ptr owns the object. The callbacks hold weak references, since Core owns the socket
    // and a strong one would form a cycle.
    void init() {
        std::weak_ptr<Core> weak = shared_from_this();
        ws_->onOpen([] {});
        ws_->onMessage([weak](std::string data, bool binary) {
            if (auto self = weak.lock()) self->onFrame(data, binary);
        });
        ws_->onClose([weak](const WebSocketClosed& closed) {
            if (auto self = weak.lock()) self->onTransportClosed(closed);
        });
    }

    // Clears the mark first, so that a close reported while the socket goes away schedules no
    // retry. The socket is destroyed here, on the I/O thread that uses it.
    void shutdown() {
        marked_ = false;
        cancelTimers();
        io_->cancel(retryTimer_);
        ws_.reset();
    }

    // Only stores the address: a running connection keeps the one it started with, and the next
    // attempt picks this one up.
    void setUrl(std::string url) { url_ = std::move(url); }

    // Starts an attempt at once when Idle, replacing a pending retry. In Connecting or Open it
    // merely sets the mark, and when the server began the closing the mark makes onTransportClosed
    // schedule the next attempt.
    void connect() {
        marked_ = true;
        if (state_ == State::Idle) {
            io_->cancel(retryTimer_);
            attempt();
        } else if (state_ == State::Closing && endReason_ == kClosedByClient) {
            // The owner was told of the close already; a stalled server's close handshake is not
            // worth its time-out when a new connection is wanted. The retry follows the end.
            ws_->abort("given up for a new connection");
        }
    }

    // Stops future retries but leaves a connection that is open or being made as it is; close()
    // ends that one.
    void markNotConnected() {
        marked_ = false;
        io_->cancel(retryTimer_);
    }

    // Leaves the mark alone, so a client that is still marked connects again after the close.
    // Staying disconnected takes markNotConnected() as well.
    void close() {
        if (state_ == State::Open) {
            endReason_ = kClosedByClient;
            endError_ = false;
            state_ = State::Closing;
            // "41" is an Engine.IO message (4) holding a Socket.IO disconnect (1), and the bare
            // "1" closes the Engine.IO session. Both must go out before the WebSocket close, after
            // which no more text can follow.
            ws_->sendText("41");
            ws_->sendText("1");
            ws_->close(1000);
        } else if (state_ == State::Connecting) {
            // The owner never heard of this attempt opening, so its end is kept from the owner
            // too.
            quietEnd_ = true;
            ws_->abort("closed by client while connecting");
        }
    }

    void emit(const std::string& event, std::string text) {
        if (state_ != State::Open) {
            Log::info("socket.io: emit '" + event + "' dropped: not connected");
            return;
        }
        // The limit comes from the server's open packet and counts bytes of the encoded text; 0
        // means that no limit was given.
        if (serverMaxPayload_ != 0 && text.size() > serverMaxPayload_) {
            Log::error("socket.io: emit '" + event + "' dropped: " + std::to_string(text.size()) +
                       " bytes exceed the server's limit of " + std::to_string(serverMaxPayload_));
            return;
        }
        // Written now, so that an emit that follows on the owner thread cannot overtake it.
        if (!direct_(text)) ws_->sendText(std::move(text));
    }

  private:
    enum class State { Idle, Connecting, Open, Closing };

    // Resets what the previous connection left behind before opening the socket. With no address
    // it reports an error and stays Idle without a retry, so another connect() is needed once an
    // address is set.
    void attempt() {
        // Counted up even when the address is empty, so that the error below carries a fresh
        // number and is not mistaken for one of an attempt already reported closed.
        ++attemptId_;
        if (url_.empty()) {
            deliver("error", Json{{"message", "no server address set"}});
            return;
        }
        state_ = State::Connecting;
        engineOpen_ = false;
        pendingAttachments_ = 0;
        serverMaxPayload_ = 0;
        endReason_.clear();
        endError_ = false;
        quietEnd_ = false;
        ws_->connect(url_);
        // This limit spans the whole way to Open: socket, Engine.IO open packet and namespace
        // reply. The attempt number makes a timer left from an earlier attempt do nothing.
        connectTimer_ = io_->runAfter(options_.connectTimeout, [weak = weak_from_this(), id = attemptId_] {
            auto self = weak.lock();
            if (!self || self->attemptId_ != id || self->state_ != State::Connecting) return;
            self->fail("connect timed out after " + std::to_string(self->options_.connectTimeout.count()) +
                       " ms");
        });
    }

    // Ends the current connection with a reason of our own; the transport's close reports it.
    void fail(std::string reason) {
        // The first reason wins. If a ping timeout strikes while a client close is under way, the
        // end is still reported as "closed by client" and not as an error.
        if (endReason_.empty()) {
            endReason_ = std::move(reason);
            endError_ = true;
        }
        ws_->abort(endReason_);
    }

    // Restarted by each ping after the open packet. With an interval of 25000 ms and a timeout of
    // 20000 ms, the connection is given up after 45000 ms without a ping. It also fires in
    // Closing, which bounds a close that never completes.
    void armPingTimer() {
        io_->cancel(pingTimer_);
        const auto limit = pingInterval_ + pingTimeout_;
        pingTimer_ = io_->runAfter(limit, [weak = weak_from_this(), id = attemptId_, limit] {
            auto self = weak.lock();
            if (!self || self->attemptId_ != id || self->state_ == State::Idle) return;
            self->fail("ping timeout: no ping from the server within " + std::to_string(limit.count()) +
                       " ms");
        });
    }

    void cancelTimers() {
        io_->cancel(connectTimer_);
        io_->cancel(pingTimer_);
    }

    // Dispatches on the first character, the Engine.IO packet type; the remainder is the packet's
    // body. Binary frames carry no such character and are treated purely as attachments.
    void onFrame(const std::string& data, bool binary) {
        if (state_ == State::Idle) return;
        if (binary) {
            // Counts down the attachments announced by an earlier binary packet. After a header
            // announcing 2, the next two binary frames are skipped silently and a third is logged.
            if (pendingAttachments_ > 0)
                --pendingAttachments_;
            else
                Log::info("socket.io: unexpected binary frame ignored");
            return;
        }
        // Needed before data[0] and substr(1) below, which assume at least one character.
        if (data.empty()) {
            Log::error("socket.io: empty Engine.IO packet ignored");
            return;
        }
        const std::string_view rest = std::string_view(data).substr(1);
        switch (data[0]) {
        case '0':
            return onEngineOpen(rest);
        case '1':
            endReason_ = "closed by server";
            state_ = State::Closing;
            ws_->close(1000);
            return;
        case '2':
            // The pong echoes the ping's body, so "2probe" is answered with "3probe".
            ws_->sendText("3" + std::string(rest));
            // Before the open packet the interval and timeout are still zero or those of an
            // earlier connection, so no timer may be based on them.
            if (engineOpen_) armPingTimer();
            return;
        case '3':
            Log::info("socket.io: unexpected pong ignored");
            return;
        case '4':
            return onSocketIoPacket(rest);
        case '6':
            return;
        default:
            Log::error(std::string("socket.io: unknown Engine.IO packet type '") +
                       (std::isprint(static_cast<unsigned char>(data[0])) ? std::string(1, data[0])
                                                                          : std::string("?")) +
                       "' ignored");
            return;
        }
    }

    // Takes the server's timing and size limits, then asks for the root namespace with "40". The
    // state stays Connecting until the server's connect packet arrives, so nothing is reported as
    // open yet.
    void onEngineOpen(std::string_view json) {
        if (engineOpen_) {
            Log::error("socket.io: second Engine.IO open packet ignored");
            return;
        }
        std::string error;
        const auto open = parseEngineIoOpen(json, error);
        if (!open) return fail("bad Engine.IO open packet: " + error);
        engineOpen_ = true;
        pingInterval_ = open->pingInterval;
        pingTimeout_ = open->pingTimeout;
        serverMaxPayload_ = open->maxPayload;
        ws_->sendText("40");
        // Reads pingInterval_ and pingTimeout_, so it must come after they are stored.
        armPingTimer();
    }

    // Handles the Socket.IO packet inside an Engine.IO message. Malformed packets and those for
    // namespaces other than "/" are logged and skipped; they do not end the connection.
    void onSocketIoPacket(std::string_view text) {
        SocketIoPacketParse parsed = parseSocketIoPacket(text, options_.maxJsonDepth);
        if (!parsed.packet) {
            Log::error("socket.io: malformed packet ignored: " + parsed.error);
            return;
        }
        SocketIoPacket& packet = *parsed.packet;
        // Names and texts from the server reach log lines by their start only.
        if (packet.nsp != "/") {
            Log::info("socket.io: packet for namespace " + JsonReader::cut(packet.nsp) + " ignored");
            return;
        }
        switch (packet.type) {
        case SocketIoPacketType::Connect: {
            if (state_ != State::Connecting || !engineOpen_) {
                Log::error("socket.io: unexpected connect packet ignored");
                return;
            }
            std::string sid;
            if (packet.data.is_object()) {
                if (const auto it = packet.data.find("sid"); it != packet.data.end() && it->is_string())
                    sid = it->get<std::string>();
            }
            state_ = State::Open;
            // Here 0 means no limit, so it is turned into the largest size rather than passed on.
            // Direct sends are allowed before "open" is delivered, so a handler for it can already
            // emit that way.
            ws_->allowDirectSends(serverMaxPayload_ != 0 ? serverMaxPayload_
                                                         : std::numeric_limits<std::size_t>::max());
            io_->cancel(connectTimer_);
            // The retry delay falls back to its starting value only after a full connect, not when
            // the socket alone has opened.
            failures_ = 0;
            Log::info("socket.io: connected to " + url_);
            deliver("open", Json{{"sid", sid}});
            return;
        }
        case SocketIoPacketType::Disconnect:
            endReason_ = "disconnected by server";
            state_ = State::Closing;
            ws_->sendText("1");
            ws_->close(1000);
            return;
        case SocketIoPacketType::ConnectError: {
            std::string message = "connect refused by server";
            if (packet.data.is_object() && packet.data.contains("message") &&
                packet.data["message"].is_string()) {
                message += ": " + JsonReader::cut(packet.data["message"].get_ref<const std::string&>(), 200);
            } else if (packet.data.is_string()) {
                message += ": " + JsonReader::cut(packet.data.get_ref<const std::string&>(), 200);
            }
            // The state is still Connecting at a refused connect, so the owner gets "error"
            // without "close", and a marked client tries again.
            return fail(message);
        }
        case SocketIoPacketType::Event: {
            if (state_ != State::Open) {
                Log::error("socket.io: event before the namespace opened ignored");
                return;
            }
            // Relies on an event packet's data being an array that starts with the name as a
            // string.
            std::string name = packet.data[0].get<std::string>();
            if (isReservedEvent(name)) {
                Log::error("socket.io: server event with reserved name '" + JsonReader::cut(name) +
                           "' ignored");
                return;
            }
            if (packet.ackId)
                Log::info("socket.io: event '" + JsonReader::cut(name) +
                          "' asks for an acknowledgement; not supported");
            // Only the first argument reaches the handler: ["chat",{"a":1},5] delivers {"a":1},
            // and ["chat"] delivers null.
            Json payload = packet.data.size() > 1 ? std::move(packet.data[1]) : Json();
            deliver(name, std::move(payload));
            return;
        }
        case SocketIoPacketType::BinaryEvent:
        case SocketIoPacketType::BinaryAck:
            // The frames that follow belong to this ignored packet; counting them lets onFrame
            // skip them.
            pendingAttachments_ += packet.attachments;
            Log::info("socket.io: packet with binary attachments ignored");
            return;
        case SocketIoPacketType::Ack:
            Log::info("socket.io: acknowledgement ignored");
            return;
        }
    }

    // The end of each connection passes through here: it picks the reason, tells the owner and
    // returns to Idle. An attempt that ends in Connecting yields "error" alone; an opened
    // connection yields "close", preceded by "error" when it failed.
    void onTransportClosed(const WebSocketClosed& closed) {
        cancelTimers();
        const bool wasOpen = state_ == State::Open || state_ == State::Closing;
        const bool opened = wasOpen && !quietEnd_;
        // Our own reason first, and what the transport saw when that is news (a close handshake
        // that timed out, a reset or an oversized frame while closing).
        std::string reason = closed.message;
        // A message that already begins with our reason is kept as it is, to avoid saying it
        // twice. Otherwise "closed by server" with the message "reset" becomes "closed by server
        // (reset)", while a clean close of our own adds nothing.
        if (!endReason_.empty() && reason.rfind(endReason_, 0) != 0) {
            const bool cleanClose = !closed.error && closed.message == kClosedByClient;
            reason = cleanClose ? endReason_ : endReason_ + " (" + closed.message + ")";
        }
        const bool error = endReason_.empty() ? closed.error : endError_;
        // Set before the retry is scheduled, since an attempt starts only from Idle.
        state_ = State::Idle;
        engineOpen_ = false;
        if (!quietEnd_) {
            if (opened) {
                Log::info("socket.io: connection closed: " + reason);
                if (error) deliver("error", Json{{"message", reason}});
                deliver("close", Json{{"reason", reason}});
            } else {
                Log::error("socket.io: connection attempt failed: " + reason);
                deliver("error", Json{{"message", reason}});
            }
        }
        if (marked_) scheduleRetry();
    }

    // Doubles the delay for each failure since the last full connect. With a delay of 1000 ms and
    // a maximum of 5000 ms the waits are 1000, 2000, 4000, 5000 and then 5000 again. The loop
    // stops at the maximum, so a long run of failures cannot overflow the delay.
    void scheduleRetry() {
        auto delay = options_.reconnectDelay;
        for (int i = 0; i < failures_ && delay < options_.reconnectDelayMax; ++i)
            delay *= 2;
        delay = std::min(delay, options_.reconnectDelayMax);
        ++failures_;
        io_->cancel(retryTimer_);
        retryTimer_ = io_->runAfter(delay, [weak = weak_from_this()] {
            auto self = weak.lock();
            // Checked again when the timer fires, because the mark or the state may have changed
            // during the wait.
            if (self && self->marked_ && self->state_ == State::Idle) self->attempt();
        });
    }

    // Captures the attempt number now, on the I/O thread, because attemptId_ may have moved on by
    // the time the owner runs the task.
    void deliver(std::string name, Json payload) {
        owner_->gate->post([owner = owner_, attempt = attemptId_, name = std::move(name),
                            payload = std::move(payload)] { owner->deliver(attempt, name, payload); });
    }

    std::shared_ptr<IoThread> io_;
    std::shared_ptr<Owner> owner_;
    SocketIoOptions options_;
    std::unique_ptr<WebSocketClient> ws_;
    WebSocketClient::DirectSend direct_;
    std::string url_;
    State state_ = State::Idle;
    // Core's own copy of the wish to be connected; the client keeps another, so neither thread
    // reads the other's.
    bool marked_ = false;
    bool engineOpen_ = false;
    bool quietEnd_ = false;
    bool endError_ = false;
    // Empty while neither side has given a reason; the transport's message and error flag then
    // count.
    std::string endReason_;
    int pendingAttachments_ = 0;
    int failures_ = 0;
    std::size_t serverMaxPayload_ = 0;
    std::chrono::milliseconds pingInterval_{0};
    std::chrono::milliseconds pingTimeout_{0};
    std::uint64_t attemptId_ = 0;
    IoThread::TimerId connectTimer_ = 0;
    IoThread::TimerId pingTimer_ = 0;
    IoThread::TimerId retryTimer_ = 0;
};

// Uses the given I/O thread, or creates one when none is passed.
SocketIoClient::SocketIoClient(PostFn post, std::shared_ptr<IoThread> io, SocketIoOptions options)
    : io_(io ? std::move(io) : std::make_shared<IoThread>()), owner_(std::make_shared<Owner>()) {
    owner_->gate = std::make_shared<PostGate>(std::move(post));
    // The core lives on the I/O thread and must not be what keeps that thread: it borrows it.
    core_ = std::make_shared<Core>(detail::IoThreadAccess::borrow(*io_), owner_, options);
    direct_ = core_->directSend();
    // Posted before any other task for the core, so the socket's callbacks are in place when a
    // connect runs.
    io_->post([core = core_] { core->init(); });
}

// Silences the owner side first, so no handler runs for a client that is being destroyed. The
// core's reference moves into the task, which takes the socket down on the I/O thread.
SocketIoClient::~SocketIoClient() {
    owner_->alive = false;
    owner_->gate->close();
    io_->post([core = std::move(core_)] { core->shutdown(); });
}

bool SocketIoClient::setAddress(const std::string& scheme, const std::string& host, int port) {
    if (host.empty() || port <= 0 || port > 65535) {
        Log::error("socket.io: refused address: host must be set and port within 1-65535");
        return false;
    }
    const std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return setUrl(scheme + "://" + hostPart + ":" + std::to_string(port) + "/socket.io/?" + kQuery);
}

// Completes and stores the address, then hands a copy to the core. A refused address returns false
// and leaves the previous one in force.
bool SocketIoClient::setUrl(const std::string& url) {
    UrlParse parsed = parseUrl(url);
    if (parsed.url && parsed.url->scheme != "ws")
        parsed = UrlParse{std::nullopt, "not a ws address: '" + url + "'"};
    if (!parsed.url) {
        Log::error("socket.io: refused address: " + parsed.error);
        return false;
    }
    std::string target = parsed.url->target;
    if (target == "/") target = "/socket.io/";
    // Engine.IO needs the trailing slash before the query.
    if (target.rfind("/socket.io?", 0) == 0) target.insert(10, "/");
    if (target == "/socket.io") target += "/";
    if (target.find("EIO=") == std::string::npos)
        target += (target.find('?') == std::string::npos ? "?" : "&") + std::string(kQuery);
    const std::string& host = parsed.url->host;
    url_ = "ws://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
           std::to_string(parsed.url->port) + target;
    io_->post([core = core_, u = url_] { core->setUrl(u); });
    return true;
}

const std::string& SocketIoClient::url() const noexcept {
    return url_;
}

void SocketIoClient::connect() {
    marked_ = true;
    io_->post([core = core_] { core->connect(); });
}

void SocketIoClient::markNotConnected() {
    marked_ = false;
    io_->post([core = core_] { core->markNotConnected(); });
}

// Each event has one handler; a second call for the same name replaces the first. The map has no
// lock, so on() and off() belong on the owner thread.
void SocketIoClient::on(const std::string& event, Handler handler) {
    owner_->handlers[event] = std::move(handler);
}

void SocketIoClient::off(const std::string& event) {
    owner_->handlers.erase(event);
}

// Encodes on the owner thread, then either writes directly or queues behind earlier work. For
// example, while A is queued the counter is 1, so B is posted after A instead of overtaking it.
void SocketIoClient::emit(const std::string& event, const Json& payload) {
    if (!owner_->open) {
        Log::info("socket.io: emit '" + JsonReader::cut(event) + "' refused: the connection is not open");
        return;
    }
    std::string text = encodeSocketIoEvent(event, payload);
    // Straight to the socket unless an emit or close made earlier is still on its way to the I/O
    // thread: then this one follows it there, in order.
    if (queued_->load(std::memory_order_acquire) == 0 && direct_(text)) return;
    // The owner thread both raises and reads the counter, so relaxed order is enough here. The
    // release in fetch_sub pairs with the acquire above: reading 0 means the queued work has
    // finished.
    queued_->fetch_add(1, std::memory_order_relaxed);
    io_->post([core = core_, queued = queued_, event, text = std::move(text)]() mutable {
        core->emit(event, std::move(text));
        // Lowered only after the core has handled the text; doing it earlier would let a direct
        // send slip in front.
        queued->fetch_sub(1, std::memory_order_release);
    });
}

// Also works while a connection is still being made: the owner has nothing to be told then, and
// the core aborts the attempt.
void SocketIoClient::close() {
    if (owner_->open) {
        // A stalled server can hold the close handshake for its whole time-out: the owner hears of
        // the close at once, and of nothing more from this connection.
        owner_->open = false;
        owner_->reportedAttempt = owner_->openAttempt;
        // Posted rather than called, so the handler does not run inside close(). It uses
        // dispatch() because deliver() would now drop a "close" for this attempt.
        owner_->gate->post([owner = owner_] { owner->dispatch("close", Json{{"reason", kClosedByClient}}); });
    }
    // Counted like an emit, so a later emit cannot be sent directly ahead of a close still on its
    // way.
    queued_->fetch_add(1, std::memory_order_relaxed);
    io_->post([core = core_, queued = queued_] {
        core->close();
        queued->fetch_sub(1, std::memory_order_release);
    });
}

const std::string& SocketIoClient::sessionId() const noexcept {
    return owner_->sid;
}

void SocketIoClient::clearSessionId() {
    owner_->sid.clear();
}

// The owner's view: it turns true when "open" is delivered and false at once in close(), so it can
// differ briefly from the core's state.
bool SocketIoClient::isOpen() const noexcept {
    return owner_->open;
}

// Tells whether a connection is wanted, not whether one exists; close() and failed attempts leave
// it unchanged.
bool SocketIoClient::isMarkedConnected() const noexcept {
    return marked_;
}

} // namespace platform
