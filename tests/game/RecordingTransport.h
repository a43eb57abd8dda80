#pragma once
// A backend transport that only remembers the requests it was asked to send.
#include "game/backend/SocketTransport.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace gametest {

struct RecordingTransport : game::SocketTransport {
    /// Where the "req" payloads go; null: dropped.
    static inline std::vector<platform::Json>* sent = nullptr;
    bool setUrl(const std::string&) override { return true; }
    void connect() override {}
    void markNotConnected() override {}
    void on(const std::string&, Handler) override {}
    void emit(const std::string& event, const platform::Json& payload) override {
        if (sent && event == "req") sent->push_back(payload);
    }
    void close() override {}
    [[nodiscard]] std::string sessionId() const override { return {}; }
    void clearSessionId() override {}
};

} // namespace gametest
