#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/Json.h"

#include <string>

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

    /// The room was rejoined: the preloader says "Reconnecting...", match events are taken again
    /// and the match scene is loaded.
    virtual void ManageReconnection();
    /// "TURNPASS" while rejoining.
    virtual void PassTurnSetDataOnTableAndResumePlaying(const Json& data);
    /// "TURNSTART" while rejoining.
    virtual void SetBallPositionOnTurnStartAndResumePlaying(const Json& data);
};

} // namespace game
