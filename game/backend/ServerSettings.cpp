/*
 * Turns a JSON settings file into one ServerSettings value, starting from the struct's defaults
 * and replacing what the file supplies. Each tier's addresses are checked against the rules for
 * that tier, so a refused address is blanked and logged while the other tiers keep theirs. The
 * result for the app sits in one shared slot, filled from the default file on first use or
 * replaced by setCurrent.
 */
#include "game/backend/ServerSettings.h"

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"
#include "platform/log/Log.h"
#include "platform/net/Url.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

using platform::Json;

#ifndef TABRIX_ASSETS_DIR
#define TABRIX_ASSETS_DIR "assets"
#endif

namespace game {

namespace {
// The order must match the ServerType values, because load casts the index to that enum: "Dev" at
// index 1 becomes ServerType::Dev.
constexpr const char* kTierNames[3] = {"Live", "Dev", "Local"};

std::unique_ptr<ServerSettings>& currentSlot() {
    static std::unique_ptr<ServerSettings> slot;
    return slot;
}

// A missing key falls back silently, while a value of another type is logged first: "probeUrl": 5
// gives an error line and "".
std::string stringField(const Json& obj, const char* key, const std::string& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) {
        platform::Log::error(std::string("server settings: \"") + key + "\" is not a string");
        return fallback;
    }
    return it->get<std::string>();
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || startsWith(host, "127.");
}
} // namespace

bool ServerSettings::isAcceptedRoomUrl(ServerType type, const std::string& url) {
    if (type != ServerType::Local) return false;
    const platform::UrlParse parsed = platform::parseUrl(url);
    return parsed.url && parsed.url->scheme == "ws" && isLoopbackHost(parsed.url->host);
}

ServerSettings ServerSettings::load(const std::filesystem::path& file) {
    ServerSettings s;
    platform::JsonReadError error;
    // A failed parse becomes a null Json here, which the is_object check below then catches, so
    // broken text also ends in the defaults.
    const Json root = platform::JsonReader::parseFile<Json>(file, platform::JsonLimits{64 * 1024, 16}, error)
                          .value_or(Json());
    if (error.kind == platform::JsonReadError::Kind::Unreadable) {
        platform::Log::error("server settings: cannot read " + file.string() +
                             "; using the built-in Local tier");
        return s;
    }
    // Valid JSON with the wrong root, such as an array, also lands here; its error kind is None,
    // so no parser text is added.
    if (!root.is_object()) {
        platform::Log::error(
            "server settings: " + file.string() + " is not a JSON object" +
            (error.kind == platform::JsonReadError::Kind::None ? std::string() : " (" + error.text() + ")") +
            "; using the built-in Local tier");
        return s;
    }
    const std::string type = stringField(root, "serverType", "Local");
    bool known = false;
    for (int i = 0; i < 3; ++i)
        if (type == kTierNames[i]) {
            s.serverType = static_cast<ServerType>(i);
            known = true;
        }
    if (!known)
        platform::Log::error("server settings: unknown serverType \"" + platform::JsonReader::cut(type) +
                             "\"; using Local");
    const std::string conn = stringField(root, "connectionType", "ChooseServer");
    if (conn == "WebSocket")
        s.connectionType = ConnectionType::WebSocket;
    else if (conn != "ChooseServer")
        platform::Log::error("server settings: unknown connectionType \"" + platform::JsonReader::cut(conn) +
                             "\"; using ChooseServer");

    auto tiers = root.find("tiers");
    if (tiers != root.end() && tiers->is_object()) {
        for (int i = 0; i < 3; ++i) {
            auto t = tiers->find(kTierNames[i]);
            if (t == tiers->end() || !t->is_object()) continue;
            // The tier's present values are the fallbacks, so an entry may name only some keys.
            // The checks below then run on the merged result.
            std::string base = stringField(*t, "baseUrl", s.baseUrls[i]);
            std::string scheme = stringField(*t, "socketScheme", s.socketSchemes[i]);
            const bool local = i == static_cast<int>(ServerType::Local);
            // This runs before the wss rule, so a Live entry with scheme "abc" is changed to wss
            // and stays enabled, while one with "ws" is disabled.
            if (scheme != "ws" && scheme != "wss") {
                platform::Log::error(std::string("server settings: ") + kTierNames[i] +
                                     " socketScheme must be ws or wss");
                scheme = "wss";
            }
            if (!local && scheme == "ws") {
                // Logins carry passwords, one-time passwords and tokens: clear text only on a dev machine.
                platform::Log::error(std::string("server settings: ") + kTierNames[i] +
                                     " must use wss; tier disabled");
                base.clear();
            }
            if (!base.empty()) {
                const bool plain = startsWith(base, "http://");
                if (!plain && !startsWith(base, "https://")) {
                    platform::Log::error(std::string("server settings: ") + kTierNames[i] +
                                         " baseUrl must be http(s)://...; tier disabled");
                    base.clear();
                } else if (plain && !local) {
                    platform::Log::error(std::string("server settings: ") + kTierNames[i] +
                                         " must use https; tier disabled");
                    base.clear();
                } else if (base.back() != '/') {
                    base += '/';
                }
            }
            // Stored even when cleared above: a refused entry replaces the default with "" and
            // does not fall back to it.
            s.baseUrls[i] = base;
            s.socketSchemes[i] = scheme;
            std::string room = stringField(*t, "roomUrl", s.roomUrls[i]);
            // An empty address means no room service and passes without an error line.
            if (!room.empty() && !isAcceptedRoomUrl(static_cast<ServerType>(i), room)) {
                // The room client speaks plain ws only: anything but a dev machine's loopback would
                // carry the players' identities in the clear.
                platform::Log::error(
                    std::string("server settings: ") + kTierNames[i] +
                    " roomUrl must be ws:// to a loopback host on the Local tier; room service disabled");
                room.clear();
            }
            s.roomUrls[i] = room;
        }
    }
    s.probeUrl = stringField(root, "probeUrl", "");
    s.vmobileOtp = stringField(root, "vmobileOtp", "");
    return s;
}

std::filesystem::path ServerSettings::defaultFile() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TABRIX_SERVERS_FILE"); env && *env) return env;
    return std::filesystem::path(TABRIX_ASSETS_DIR) / "config" / "servers.json";
}

// The file is read at most once through this path; later edits to it are not picked up while the
// slot is filled.
const ServerSettings& ServerSettings::current() {
    auto& slot = currentSlot();
    if (!slot) slot = std::make_unique<ServerSettings>(load(defaultFile()));
    return *slot;
}

// Stores a copy and destroys the previous object, so references obtained earlier from current()
// must not be used afterwards. Called before the first current(), it keeps the default file from
// being read.
void ServerSettings::setCurrent(const ServerSettings& settings) {
    currentSlot() = std::make_unique<ServerSettings>(settings);
}

} // namespace game
