#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "game/core/Json.h"

#include <string>
#include <vector>

namespace game {

/// Rebuilds a rejoined match.
/// Declared with the operations other subsystems call; its own issue fills them in.
class ReConnectionHandler : public engine::Singleton<ReConnectionHandler> {
  public:
    /// The whole rejoin reply last taken in (null before any).
    Json ReconnectionData;
    /// Ball states {"ballName", "x", "y", "z", "rotx", "roty", "rotz"} of every ball.
    Json UpdatedAllBallPosList = Json::array();
    /// User id of the player whose turn it is.
    std::string currentTurnId;
    /// Ball names: pocketed, the solids group's, the stripes group's, nine-ball's still on the table.
    Json UpdatedPotedBallList = Json::array();
    Json UpdatedStripesBallList = Json::array();
    Json UpdatedSolidBallList = Json::array();
    Json UpdateAvailableBallList = Json::array();
    /// The eight-ball groups are decided.
    bool IsBallDecidedFlag = false;
    std::string SolidUserId;
    std::string StripesUserId;
    /// The rejoin has reached the room; cleared when a rejoin reply is taken in.
    bool IsRJTManged = true;

    /// Takes "TURNSTART" while a match is being rejoined.
    void onEnable() override;
    void onDisable() override;

    /// The room was rejoined: the preloader says "Reconnecting...", match events are taken again
    /// and the match scene is loaded.
    void ManageReconnection();
    /// "TURNPASS" while rejoining.
    void PassTurnSetDataOnTableAndResumePlaying(const Json& data);
    /// "TURNSTART" while rejoining.
    void SetBallPositionOnTurnStartAndResumePlaying(const Json& data);

    /// A table report "TURNPASS" while the match is being rejoined: it rebuilds the table here,
    /// or is dropped naming this handler when its scene is not loaded.
    [[nodiscard]] static BackendReplies::Result
    TakeTurnPassWhileRejoining(const BackendReplies::Reply& reply);

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
