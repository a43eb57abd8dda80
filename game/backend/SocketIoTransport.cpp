/*
 * Forwards each transport call unchanged to the single client made in the constructor, so timing,
 * ordering and the handling of calls made while disconnected are decided by that client.
 */
#include "game/backend/SocketIoTransport.h"

#include "platform/net/SocketIoClient.h"

using platform::Json;

namespace game {

SocketIoTransport::SocketIoTransport(platform::PostFn post)
    : client_(std::make_unique<platform::SocketIoClient>(std::move(post))) {}

// Defaulted here because deleting the client through unique_ptr needs its complete type, which
// only this file's include provides.
SocketIoTransport::~SocketIoTransport() = default;

bool SocketIoTransport::setUrl(const std::string& url) {
    return client_->setUrl(url);
}
void SocketIoTransport::connect() {
    client_->connect();
}
void SocketIoTransport::markNotConnected() {
    client_->markNotConnected();
}
void SocketIoTransport::on(const std::string& event, Handler handler) {
    client_->on(event, std::move(handler));
}
void SocketIoTransport::emit(const std::string& event, const Json& payload) {
    client_->emit(event, payload);
}
void SocketIoTransport::close() {
    client_->close();
}
std::string SocketIoTransport::sessionId() const {
    return client_->sessionId();
}
void SocketIoTransport::clearSessionId() {
    client_->clearSessionId();
}

} // namespace game
