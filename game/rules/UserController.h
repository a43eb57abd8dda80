#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"

#include <vector>

namespace game {

class User;

/// The two seats of a match, whose turn it is (0 = the local player, 1 = the opponent, on every
/// device), how many turns have started, and the 30-second turn ring.
class UserController : public engine::Singleton<UserController> {
  public:
    /// Length of the turn ring in seconds, for both seats, every game and mode.
    static constexpr float kTurnTime = 30.0f;

    /// Turn starts (calls of PassTurn) since the match screen opened: 1 during the break shot.
    int turnCount = 0;
    /// The current turn's shot has been taken (balls were set moving).
    bool IsHitCue = false;
    /// The backend reported that the current turn's time ran out; not yet handled.
    bool IsTimeOut = false;
    /// Player index whose turn it is.
    int current_Turn = 0;
    /// [0] the "User" seat, [1] the "Opponent" seat; an entry is null when the screen lacks that seat.
    std::vector<User*> UserList;

    void onAwake() override;
    /// Takes the backend's "TAKESHORT".
    void onEnable() override;
    void onDisable() override;

    /// Collects the seats "User" and "Opponent", in that order.
    void AddUserToUserList();
    /// Gives the two seats their player indices.
    void SetUserId(int userId, int opponentId);
    /// The other player: 1 for 0, 0 for anything else.
    [[nodiscard]] static int NextTurn(int turnIndex);
    /// Grants the turn to `turnIndex` (also when that player already has it): turn sound, one
    /// more turn start, the other ring stopped and this player's ring restarted from full.
    void PassTurn(int turnIndex);
    /// Starts the ring of every seat of player `turnIndex`.
    void StartTimer(int turnIndex);
    /// Stops the ring of every seat of player `turnIndex`.
    void StopTimer(int turnIndex);
    /// Stops both rings.
    void ResetTimer();
    /// The shot of the current turn was taken (first moving frame, or the backend's "TAKESHORT").
    void OnUserTurnTaken();

  private:
    void playTurnSound();
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
