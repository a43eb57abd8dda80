#pragma once

#include "platform/net/DevServerProcess.h"
#include "platform/net/MainQueue.h"

#include "platform/net/HttpClient.h"
#include "platform/net/SocketIoClient.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace tabrix::test {

/// Sends one request and waits for its answer on the test thread.
inline platform::HttpResponse fetch(MainQueue& queue, platform::HttpClient& http,
                                    platform::HttpRequest request) {
    bool done = false;
    platform::HttpResponse result;
    http.send(std::move(request), [&](platform::HttpResponse r) {
        result = std::move(r);
        done = true;
    });
    if (!queue.runUntil([&] { return done; }, std::chrono::milliseconds(15000))) {
        result.error = true;
        result.errorMessage = "test: no callback";
    }
    return result;
}

/// Control endpoint of the dev server.
inline platform::HttpResponse devPost(MainQueue& queue, platform::HttpClient& http,
                                      const DevServerProcess& server, const std::string& path,
                                      const nlohmann::json& body = nlohmann::json::object()) {
    return fetch(queue, http,
                 platform::HttpRequest{"POST", server.baseUrl() + path, body.dump(), "application/json"});
}

/// A room ticket for `userId` from a dev server started with "--debug-tickets"; "" when refused.
inline std::string roomTicket(MainQueue& queue, platform::HttpClient& http, const DevServerProcess& server,
                              const std::string& userId) {
    const auto r = devPost(queue, http, server, "/debug/room-ticket", {{"userId", userId}});
    const auto body = nlohmann::json::parse(r.body, nullptr, false);
    if (r.error || r.status != 200 || !body.is_object() || !body.contains("roomToken")) return {};
    return body["roomToken"].is_string() ? body["roomToken"].get<std::string>() : std::string();
}

/// The requests the dev server has recorded.
inline nlohmann::json devRequests(MainQueue& queue, platform::HttpClient& http,
                                  const DevServerProcess& server) {
    const auto r =
        fetch(queue, http, platform::HttpRequest{"GET", server.baseUrl() + "/debug/requests", {}, {}});
    return nlohmann::json::parse(r.body, nullptr, false);
}

/// Records every event a Socket.IO client delivers, in order.
struct EventLog {
    std::vector<std::pair<std::string, platform::SocketIoClient::Json>> events;

    void listen(platform::SocketIoClient& client, const std::vector<std::string>& names) {
        for (const auto& name : names) {
            client.on(name, [this, name](const platform::SocketIoClient::Json& payload) {
                events.emplace_back(name, payload);
            });
        }
    }

    [[nodiscard]] int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.first == name ? 1 : 0;
        return n;
    }

    /// The last payload of an event name (null if none).
    [[nodiscard]] platform::SocketIoClient::Json last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->first == name) return it->second;
        }
        return nullptr;
    }

    /// Event names in order, for readable failure messages.
    [[nodiscard]] std::string names() const {
        std::string s;
        for (const auto& e : events)
            s += e.first + "(" + e.second.dump() + ") ";
        return s;
    }
};

} // namespace tabrix::test
