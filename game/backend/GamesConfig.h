#pragma once
#include "engine/scene/Singleton.h"
#include "game/backend/ConnectionType.h"
#include "game/backend/ServerConfig.h"
#include "game/backend/ServerType.h"
#include "platform/json/Json.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class HttpClient;
}

namespace game {

/// The build's backend configuration and the server choice: one HTTP request at start that says
/// which socket server to use, whether the backend is in maintenance and whether to update.
class GamesConfig : public engine::Singleton<GamesConfig, engine::SecondInstance::RemovesItsObject> {
  public:
    /// Where the server choice stands.
    enum class ChoiceState {
        WaitingForNetwork,
        Requesting,
        AnsweredMaintenance,
        AnsweredDecision,
        Failed,
        Skipped
    };

    ServerType _serverType = ServerType::Live;
    ConnectionType _connectionType = ConnectionType::ChooseServer;
    ServerConfig _serverConfig;
    /// The application version parsed as a number; sent as "appVersion".
    float Version = 0;
    /// The application version text (the "FLGN" request sends it as is).
    std::string VersionText;
    std::string connectionTyp;
    std::string BaseURL;
    std::string S3URL;
    /// The Socket.IO address assembled from the answer; "" until then.
    std::string SocketServerURL;
    static constexpr char trim_char_arry = '"';
    std::string REFER_LINK;
    std::array<std::string, 3> allServer;
    /// "ws" or "wss" for this tier.
    std::string SocketScheme;

    /// Longest pause between failed server-choice requests.
    static constexpr float kMaxRetryPause = 30.0f;

    GamesConfig();
    ~GamesConfig() override;

    void onAwake() override;
    void start() override;

    /// "chooseServer?det=...&appVersion=..." under BaseURL.
    [[nodiscard]] std::string ChooseServerUrl() const;
    /// Reads the answer into `_serverConfig` and SocketServerURL. Returns false (with one error
    /// line, nothing changed) when a required field is missing or unreadable.
    bool ApplyServerAnswer(const platform::Json& answer);

    [[nodiscard]] ChoiceState choiceState() const { return choiceState_; }
    /// Requests sent by the server choice so far.
    [[nodiscard]] int choiceAttempts() const { return attempts_; }

  private:
    engine::Sequence serverChoice();

    std::unique_ptr<platform::HttpClient> http_;
    ChoiceState choiceState_ = ChoiceState::WaitingForNetwork;
    int attempts_ = 0;
};

} // namespace game
