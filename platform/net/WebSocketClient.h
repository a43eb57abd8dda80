#pragma once

#include "platform/net/MainThreadPoster.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class IoThread;

namespace detail {
struct WebSocketClientState;
}

/// Limits of a WebSocket connection.
struct WebSocketOptions {
    std::chrono::milliseconds connectTimeout{5000}; ///< resolve, TCP connect and upgrade handshake
    std::chrono::milliseconds idleTimeout{0};       ///< close when nothing arrives this long; 0 = never
    std::size_t maxMessageSize = 1024 * 1024;       ///< a larger incoming message closes the connection
};

/// How a connection (or a connection attempt) ended.
struct WebSocketClosed {
    bool error = false;   ///< false for a close handshake either side started, true for failures
    bool wasOpen = false; ///< the connection had opened before it ended
    int code = 0;         ///< close code from the peer's close frame, 0 when none arrived
    std::string message;  ///< what happened, for the log
};

/// Asynchronous WebSocket client (plain ws:// only). Each `connect` ends in exactly one
/// `onClose`, whether it opened or not. Use it from one thread: the thread `post` delivers to.
/// Handlers never run after destruction, and once the destructor returns nothing more is posted.
class WebSocketClient {
  public:
    using OpenHandler = std::function<void()>;
    using MessageHandler = std::function<void(std::string data, bool binary)>;
    using CloseHandler = std::function<void(const WebSocketClosed&)>;
    /// Sends a text frame from any thread without a hop to the I/O thread; false (nothing sent)
    /// unless direct sends are allowed and the text fits, and the caller then sends as usual.
    using DirectSend = std::function<bool(std::string_view text)>;

    /// `io` may be shared between clients; a private I/O thread is made when it is null.
    explicit WebSocketClient(PostFn post, std::shared_ptr<IoThread> io = nullptr,
                             WebSocketOptions options = {});
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    void onOpen(OpenHandler handler);
    void onMessage(MessageHandler handler);
    void onClose(CloseHandler handler);

    /// Connects to `url` (ws://host:port/path?query). A connection already in progress or open is
    /// dropped silently first. A bad address ends at once in `onClose` with an error.
    void connect(const std::string& url);

    /// Queues a frame; ignored unless open.
    void sendText(std::string text);
    void sendBinary(std::string bytes);

    /// Lets `directSend()` send text frames of up to `maxBytes` on the open connection, in order
    /// with every other frame. They stop with `connect`, `close` and `abort`, and when the
    /// connection ends or its close frame is queued.
    void allowDirectSends(std::size_t maxBytes);

    /// The direct sender of this client's connections; valid as long as it is held.
    [[nodiscard]] DirectSend directSend() const;

    /// Starts the close handshake (`onClose` follows, error false). No-op when not connected.
    void close(int code = 1000, std::string reason = {});

    /// Drops the connection without a close handshake (`onClose` follows with `message`).
    void abort(std::string message);

    /// True between `onOpen` and `onClose` as seen by the owner thread.
    [[nodiscard]] bool isOpen() const noexcept;

  private:
    std::shared_ptr<IoThread> io_; // owned here only, so it is let go of on the owner's thread
    std::shared_ptr<detail::WebSocketClientState> impl_;
};

} // namespace platform
