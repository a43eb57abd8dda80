#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace game {

/// Holds the state of a match being rejoined and rebuilds its table.
///
/// The lobby's handler takes the rejoin reply in; the match scene's own handler carries the state
/// on (a new handler starts from the live one, or from the last one destroyed), so the table can
/// be rebuilt when the match scene starts. Play resumes with the first turn result after that.
class ReConnectionHandler : public engine::Singleton<ReConnectionHandler> {
  public:
    /// The whole rejoin reply last taken in (null before any).
    platform::Json ReconnectionData;
    bool isThisMyTurnOnReconnection = false;
    /// Ball states {"ballName", "x", "y", "z", "rotx", "roty", "rotz"} of every ball.
    platform::Json UpdatedAllBallPosList = platform::Json::array();
    /// User id of the player whose turn it is.
    std::string currentTurnId;
    /// Ball names: pocketed, the solids group's, the stripes group's, nine-ball's still on the table.
    platform::Json UpdatedPotedBallList = platform::Json::array();
    platform::Json UpdatedStripesBallList = platform::Json::array();
    platform::Json UpdatedSolidBallList = platform::Json::array();
    platform::Json UpdateAvailableBallList = platform::Json::array();
    /// The eight-ball groups are decided.
    bool IsBallDecidedFlag = false;
    std::string SolidUserId;
    std::string StripesUserId;
    /// The rejoin has reached the room; cleared when a rejoin reply is taken in.
    bool IsRJTManged = true;

    /// The scene object shown while the match is being rejoined.
    static constexpr const char* kReconnectingObject = "ErrorCanvasReconnecting";
    /// Seconds after a rejoin reply by which the room must have been rejoined.
    static constexpr float kRejoinCheckDelay = 5.0f;
    static constexpr const char* kTimedOutMessage = "You are Disconnected Form Previous Table Beacuse Your "
                                                    "Re-Connection Time is Greater Then 2 Minuts.";

    /// Raised when a rejoined match resumes, with the turn result it resumed on.
    static inline engine::Event<const platform::Json&> OnResumed;
    /// Raised when the room was not rejoined in time (the time-out message).
    static inline engine::Event<> OnRejoinTimedOut;

    /// Takes "TURNSTART" while a match is being rejoined.
    void onEnable() override;
    void onDisable() override;

    /// The room was rejoined: the preloader says "Reconnecting...", match events are taken again
    /// and the match scene is loaded.
    void ManageReconnection();
    /// The match scene started after a rejoin: the table as the rejoin reply has it.
    void SetReconectionDataOnTable();
    /// "TURNPASS" while rejoining: the table and the turn of the result, and play resumes.
    void PassTurnSetDataOnTableAndResumePlaying(const platform::Json& data);
    /// "TURNSTART" while rejoining: nothing changes.
    void SetBallPositionOnTurnStartAndResumePlaying(const platform::Json& data);
    /// Steps of the two rebuilds.
    void UpdateBallPosBeforeResumePlaying();
    void SetUserBallPos(const std::string& BallName, engine::Vector3 position, engine::Vector3 rotation);
    void SetMyTurnOnReconnection(bool isMyTurn);
    void CheckIfUserOn8ballOnReconnection();
    void UpdateBallMovehandlerOnReconnection();
    /// Hide / show the reconnecting overlay (and empty the shared pop-up's message line).
    void CloseReconnectingScreen();
    void OpenReconnectingScreen();
    /// The rejoin time-out check, run a while after a rejoin reply was taken in.
    void CheckIfTableIsPresentOrNot();

    /// A table report "TURNPASS" while the match is being rejoined: it rebuilds the table here,
    /// or is dropped naming this handler when its scene is not loaded.
    [[nodiscard]] static BackendReplies::Result
    TakeTurnPassWhileRejoining(const BackendReplies::Reply& reply);

    /// The match scene of this rejoin has been rebuilt (a turn result before it is not taken).
    [[nodiscard]] bool IsTableRebuilt() const { return tableRebuilt_; }

    /// Both players came back at once, so nobody stayed to send the first turn result: resumes
    /// on the rebuilt table of the rejoin reply itself. False when there is none to resume on.
    bool ResumeOnRejoinReply();

  protected:
    void onAwake() override;
    void onDestroyed() override;

  private:
    void copyStateFrom(const ReConnectionHandler& other);
    void setGroups();

    std::vector<BackendReplies::Subscription> replies_;
    bool tableRebuilt_ = false;
};

} // namespace game
