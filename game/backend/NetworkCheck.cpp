/*
 * Answers whether the device has a network and whether a configured probe address can be
 * downloaded; the second answer comes back through a callback.
 */
#include "game/backend/NetworkCheck.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/backend/ServerSettings.h"
#include "platform/device/Reachability.h"
#include "platform/net/HttpClient.h"

namespace game {

NetworkCheck::NetworkCheck() = default;
NetworkCheck::~NetworkCheck() = default;

bool NetworkCheck::IsInternetConnection() {
    return platform::Reachability::isReachable();
}

void NetworkCheck::IsOurServerConnected(std::function<void(bool)> isConnected) {
    const std::string& url = ServerSettings::current().probeUrl;
    if (url.empty()) {
        if (isConnected) isConnected(false);
        return;
    }
    // Created by the first probe that has an address, then reused; an empty address has already
    // returned above.
    if (!http_) {
        http_ = std::make_unique<platform::HttpClient>(engine::Application::current().mainThread().poster());
    }
    http_->get(url, [cb = std::move(isConnected)](platform::HttpResponse r) {
        if (cb) cb(!r.error);
    });
}

} // namespace game
