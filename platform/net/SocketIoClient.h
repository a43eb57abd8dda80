#pragma once

#include "platform/net/MainThreadPoster.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class IoThread;

/// Settings of the Socket.IO client.
struct SocketIoOptions {
    std::chrono::milliseconds connectTimeout{10000};   ///< TCP connect up to the namespace being joined
    std::chrono::milliseconds reconnectDelay{1000};    ///< first retry while marked connected
    std::chrono::milliseconds reconnectDelayMax{5000}; ///< retries back off by doubling up to this
    std::size_t maxPacketBytes = 1024 * 1024;          ///< a larger incoming packet closes the connection
    std::size_t maxJsonDepth = 64;                     ///< deeper payloads are refused (logged, ignored)
};

/// Socket.IO client: Engine.IO revision 4 over WebSocket only, default namespace.
///
/// Events delivered to handlers, always on the owner thread (the one `post` delivers to):
/// - "open"  {"sid": Socket.IO session id} once the namespace is joined;
/// - "error" {"message": text} when a connection attempt fails or an open connection breaks;
/// - "close" {"reason": text} when an open connection ends (after "error" if it broke);
/// - any server event by name, with its first argument (null when it has none).
/// While marked connected (`connect`), a failed attempt or a lost connection is retried in the
/// background with a growing delay (`reconnectDelay`, doubled after each failure up to
/// `reconnectDelayMax`; an open connection starts the count again). Protocol housekeeping (answering pings,
/// noticing a silent server) runs on the I/O thread, so a busy owner thread does not lose the connection.
class SocketIoClient {
  public:
    using Json = nlohmann::ordered_json;
    using Handler = std::function<void(const Json&)>;

    /// `io` may be shared between clients; a private I/O thread is made when it is null.
    explicit SocketIoClient(PostFn post, std::shared_ptr<IoThread> io = nullptr,
                            SocketIoOptions options = {});
    /// Nothing is posted to the owner once this returns; a private I/O thread has ended.
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    /// Sets the server from its parts: scheme "ws" (wss is refused until TLS exists), host, port.
    /// Returns false and logs why when refused; the previous address stays.
    [[nodiscard]] bool setAddress(const std::string& scheme, const std::string& host, int port);

    /// Sets the server from a full address such as ws://host:port/socket.io/?EIO=4&transport=websocket.
    /// A bare ws://host:port gets the Socket.IO path and query added. Same refusal rules.
    [[nodiscard]] bool setUrl(const std::string& url);

    /// The address in use ("" until set).
    [[nodiscard]] const std::string& url() const noexcept;

    /// Marks the client connected and starts connecting unless already connecting or open.
    void connect();

    /// Stops background reconnecting; an open connection stays open.
    void markNotConnected();

    /// Registers the handler for an event name, replacing any previous one.
    void on(const std::string& event, Handler handler);

    /// Removes the handler for an event name.
    void off(const std::string& event);

    /// Sends an event with one JSON argument (field order kept). Refused with a log line unless open.
    void emit(const std::string& event, const Json& payload);

    /// Leaves the namespace and closes the connection (Socket.IO disconnect, Engine.IO close).
    /// If it was open, it stops counting as open at once and "close" ("closed by client") follows
    /// with the next delivery, however long the server takes over the close handshake; nothing
    /// more of that connection is delivered. The log line at its end names what really ended it.
    /// Reconnects later if still marked connected (a `connect` gives up a close still under way).
    void close();

    /// Socket.IO session id of the current connection, "" when none or cleared.
    [[nodiscard]] const std::string& sessionId() const noexcept;
    void clearSessionId();

    /// True between "open" and "close" as seen by the owner thread.
    [[nodiscard]] bool isOpen() const noexcept;

    /// True from `connect` until `markNotConnected`.
    [[nodiscard]] bool isMarkedConnected() const noexcept;

  private:
    struct Owner;
    class Core;
    std::shared_ptr<IoThread> io_;
    std::shared_ptr<Owner> owner_;
    std::shared_ptr<Core> core_;
    std::function<bool(std::string_view)> direct_; // sends an event's text now while the namespace is open
    std::shared_ptr<std::atomic<int>> queued_ =
        std::make_shared<std::atomic<int>>(0); // posted emits and closes not yet run
    std::string url_;
    bool marked_ = false;
};

} // namespace platform
