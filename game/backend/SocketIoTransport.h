/*
 * Declares the adapter that lets the socket manager use the platform client through the
 * SocketTransport interface.
 */
#pragma once
#include "game/backend/SocketTransport.h"
#include "platform/net/MainThreadPoster.h"

#include <memory>

namespace platform {
// A forward declaration is enough for the unique_ptr member, as long as the constructor and
// destructor are defined where the type is complete.
class SocketIoClient;
}

namespace game {

/// The socket manager's transport over the platform's Socket.IO client.
class SocketIoTransport : public SocketTransport {
  public:
    explicit SocketIoTransport(platform::PostFn post);
    ~SocketIoTransport() override;

    bool setUrl(const std::string& url) override;
    void connect() override;
    void markNotConnected() override;
    void on(const std::string& event, Handler handler) override;
    void emit(const std::string& event, const platform::Json& payload) override;
    void close() override;
    [[nodiscard]] std::string sessionId() const override;
    void clearSessionId() override;

  private:
    // Sole owner; the client ends with this transport.
    std::unique_ptr<platform::SocketIoClient> client_;
};

} // namespace game
