#pragma once
#include "platform/json/Json.h"

#include <functional>
#include <string>

namespace game {

/// What the socket manager needs of a Socket.IO client. Events "open", "error" and "close" and
/// every named server event reach the handlers on the main thread.
class SocketTransport {
  public:
    using Handler = std::function<void(const platform::Json& payload)>;

    virtual ~SocketTransport() = default;

    /// Sets the server address; false when it is unusable.
    virtual bool setUrl(const std::string& url) = 0;
    /// Connects, and keeps reconnecting in the background while marked connected.
    virtual void connect() = 0;
    /// Stops the background reconnecting.
    virtual void markNotConnected() = 0;
    /// Registers the handler of an event name.
    virtual void on(const std::string& event, Handler handler) = 0;
    /// Sends an event; dropped when the connection is not open.
    virtual void emit(const std::string& event, const platform::Json& payload) = 0;
    /// Socket.IO disconnect and Engine.IO close.
    virtual void close() = 0;
    [[nodiscard]] virtual std::string sessionId() const = 0;
    virtual void clearSessionId() = 0;
};

} // namespace game
