#pragma once
#include <string>

namespace game {

/// The server-choice answer as the client keeps it for the whole run.
struct ServerConfig {
    float AV = 0;
    float IV = 0;
    bool AFDNV = false;
    bool IFDNV = false;
    /// Maintenance: no socket is created, and none is reopened, while it holds.
    bool m_Mode = false;
    std::string m_Msg;
    /// Prefix of every picture path.
    std::string base_URL;
    int removeAfter = 0;
    std::string GoogleStoreLink;
};

} // namespace game
