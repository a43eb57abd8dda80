#pragma once
#include "game/backend/ConnectionType.h"
#include "game/backend/ServerType.h"

#include <array>
#include <filesystem>
#include <string>

namespace game {

/// The build's backend configuration, read from a settings file (assets/config/servers.json, or
/// the file named by $TABRIX_SERVERS_FILE): tier, connection mode, per-tier base address and
/// socket scheme, the reachability probe address and the code of the unused "VMOBILE" request.
///
/// Plain http and ws are accepted for the Local tier only; a Live or Dev entry must use https and
/// wss, and one that does not is refused (its base address left empty) with an error line.
/// The room service ("roomUrl" of a tier) is reached over plain ws only, so it is accepted for the
/// Local tier on a loopback host and refused everywhere else.
struct ServerSettings {
    ServerType serverType = ServerType::Local;
    ConnectionType connectionType = ConnectionType::ChooseServer;
    /// Base addresses by tier index, each ending in "/" ("" = not configured).
    std::array<std::string, 3> baseUrls{"", "", "http://127.0.0.1:3000/api/"};
    /// "ws" or "wss" by tier index.
    std::array<std::string, 3> socketSchemes{"wss", "wss", "ws"};
    /// Room-service addresses by tier index ("" = not configured): ws://LOOPBACK:PORT/room/.
    std::array<std::string, 3> roomUrls{"", "", "ws://127.0.0.1:3000/room/"};
    /// Address the reachability probe downloads; "" skips the download.
    std::string probeUrl;
    /// Six-digit code the "VMOBILE" request carries.
    std::string vmobileOtp;

    /// Reads `file`; missing or broken files and bad entries give error lines and the defaults.
    [[nodiscard]] static ServerSettings load(const std::filesystem::path& file);
    /// $TABRIX_SERVERS_FILE, else the assets' config/servers.json.
    [[nodiscard]] static std::filesystem::path defaultFile();

    /// The room-service address of the configured tier ("" when there is none).
    [[nodiscard]] const std::string& roomUrl() const { return roomUrls[static_cast<int>(serverType)]; }
    /// Whether `url` may carry the room connection of tier `type`: ws:// to a loopback host
    /// (127.0.0.0/8, localhost, ::1) with a port, and only for the Local tier.
    [[nodiscard]] static bool isAcceptedRoomUrl(ServerType type, const std::string& url);

    /// The settings the app uses: loaded from `defaultFile()` on first use unless set.
    [[nodiscard]] static const ServerSettings& current();
    static void setCurrent(const ServerSettings& settings);
};

} // namespace game
