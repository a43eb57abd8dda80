#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "game/core/Json.h"

#include <vector>

namespace game {

/// The result screens and the result report.
/// The screens themselves come with their own issue; until then the presentation only records
/// which screen was asked for, while the report "WD" goes to the backend as it will.
class Winning : public engine::Singleton<Winning> {
  public:
    /// One result screen asked for: whose side (0 the local player, 1 the opponent) and the delay.
    struct ScreenRequest {
        int UserIndex = 0;
        float startWaiting = 0;
    };
    std::vector<ScreenRequest> OpenedScreens;

    /// Takes the result "WD" and the opponent's absence "WUL".
    void onEnable() override;
    void onDisable() override;

    /// Marks the result decided and reports the winner's account id ("WD"): the local player's
    /// for 0, the opponent's otherwise.
    virtual void ShareWinningData(int UserIndex);
    /// Opens the result screen of `UserIndex` after `startWaiting` seconds.
    virtual void SetAndOpenWinningScreen(int UserIndex, float startWaiting, const Json& winningUsersData);
    /// Result "WD".
    void OnReceiveWinningData(const Json& data);
    /// The backend confirms the opponent is gone ("WUL").
    void CheckOpponentAndDecideWinner(const Json& data);

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
