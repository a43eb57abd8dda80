#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "engine/time/Sequence.h"
#include "game/core/BackendReplies.h"
#include "game/multiplayer/PoolUsersData.h"
#include "platform/json/Json.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// The matchmaking pop-up of the lobby: the player's seat and a searching animation from the
/// moment the backend confirms the seat, a close button while alone, a hint after 30 s, and on
/// the complete table "SET" both players, then the match scene through the room manager.
class MatchMacking : public engine::Singleton<MatchMacking> {
  public:
    /// The player's and the opponent's side, "User" and "Oponent" under "MatchMaking_Bg".
    engine::GameObject* User = nullptr;
    engine::GameObject* Oponent = nullptr;

    /// Every seat record handed over by the table controller, oldest first.
    std::vector<PoolUsersData> ReceivedSeats;

    static constexpr const char* kWaitHint = "Waiting for opponent takes long time.It means that there are "
                                             "no player at this moment for that table, "
                                             "You can wait try another table or play in Training mode";
    static constexpr float kHintDelay = 30.0f;
    static constexpr const char* kHintCall = "ShowInstructionOnMatchMakingFooter";
    static constexpr const char* kCheckCall = "CheckAndStartPlaying";
    static constexpr const char* kStartSequence = "StartPlayingOnUserProfileUpload";

    void onAwake() override;
    /// Takes the complete table "SET".
    void onEnable() override;
    void onDisable() override;
    void start() override;

    /// A seat entry from "PJT"/"PGTI": only the player's own first one opens the screen.
    void ShowPlayerOnMatchMackingScreen(const PoolUsersData& data);
    /// Both clear the footer and set the screen's scale; opening also restarts the 30 s hint.
    void OpenMatchMackingScreen(engine::Vector3 scale);
    void CloseMatchMackingScreen(engine::Vector3 scale);
    void StartFindOpponentAnimation();
    void StopFindOpponentAnimation();
    /// The complete table "SET" ("data" object): seats kept, pictures asked for, then every second
    /// a check whether both seats are in.
    void OnMatchPlayerFind(const platform::Json& data);
    /// Starts the start sequence once both seats are in (and stops repeating).
    void CheckAndStartPlaying();
    /// 1 s, the opponent shown, 2 s, then the room manager's start of the match scene.
    void StartPlayingOnUserProfileUpload();
    /// Reveals the opponent once: the last seat that is not the player's.
    void ShowOpponentPlayer();
    /// "close": leaves the search (nothing is sent to the backend); other names do nothing.
    void OnClickBtns(const std::string& btnName);
    void ShowInstructionOnMatchMakingFooter();

  private:
    void findSides();
    void setFooter(const std::string& s);
    engine::Sequence startPlaying();
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
