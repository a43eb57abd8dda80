#pragma once
#include "engine/scene/Singleton.h"
#include "game/multiplayer/RoomEvents.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// What the players are told during a match: the one-line footer message under the table, the
/// connection line, the time-up panel and the group-decision panel. Every element is shown by
/// scale one and hidden by scale zero. "You"/"Opponent" in a message follows whose turn it is.
class PlayingInstructionController : public engine::Singleton<PlayingInstructionController> {
  public:
    /// How long a rule message and a practice text stay up.
    static constexpr float kFooterTime = 2.0f;
    static constexpr float kPracticeFooterTime = 3.0f;
    /// Anchored y of the connection line.
    static constexpr float kDisconnectionY = 18.0f;
    /// The message backgrounds are this much wider than their text.
    static constexpr float kBackgroundMargin = 50.0f;

    // Scene objects, looked up by name when the controller is created (null when absent).
    engine::GameObject* FooterInstruction_Bg = nullptr;
    engine::GameObject* BallDeciderInstruction = nullptr;
    engine::GameObject* FooterInstruction = nullptr;
    engine::GameObject* TimesUpInstruction = nullptr;
    engine::GameObject* FooterDisconnectInstruction = nullptr;
    engine::GameObject* FooterDisconnectionInstruction_Bg = nullptr;
    /// Horizontal placement markers of the footer message and of the connection line.
    engine::GameObject* InstructionX = nullptr;
    engine::GameObject* DisconnectionInstructionX = nullptr;
    /// The win banner layer, its text and its animator (bool "win").
    engine::GameObject* WinningAnimationScreen = nullptr;
    engine::GameObject* UserWinInstruction = nullptr;
    engine::GameObject* YouWin = nullptr;

    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

    // --- Rule messages (footer; none in practice).
    /// "You are Breaking!" / "Opponent is Breaking!"
    void ShowUserBreakingInstruction();
    /// "You Pot the CueBall" / "Opponent Pot the CueBall"
    void ShowCueBallPotedInstruction();
    /// "You have a CueBall In Hand!" / "Opponent has a CueBall In Hand!"
    void ShowBallInHandInstruction();
    /// "No balls hit the rail."
    void ShowNoBallHitToBorderInstruction();
    /// The first ball struck was not one the player may hit; `msg` follows "You"/"Opponent".
    void ShowWrongBallHitedInstruction(const std::string& msg);
    /// The cue ball hit no ball; `msg` follows "You"/"Opponent".
    void ShowCueNotHitAnyBallInstruction(const std::string& msg);
    /// The 8 went down early; `msg` is the whole text.
    void ShowEightBallPotEarlyMsgs(const std::string& msg);
    /// Shows `msg` on the footer for 2 seconds, replacing whatever it showed; nothing in practice.
    void ShowInstructionOnFooter(const std::string& msg);

    // --- Texts shown in every mode.
    /// A tutorial text on the footer, for 3 seconds.
    void ShowPracticeInstructionOnFooter(const std::string& msg);
    /// The connection line; it stays until HideDisconnectionFooterInstruction.
    void ShowDisconectionInstructionOnFooter(const std::string& msg);
    /// Shows the time-up panel and plays its animation (triggers "m1", then "d1").
    void ShowTimeUpInstruction();
    /// The group-decision panel for "solid" or "stripes" (trigger "k1"); another value keeps the
    /// panel's current image.
    void ShowBallDecision(const std::string& ballType);

    // --- The win banner.
    /// Win sound, "<seat name> Won The Game." on the banner, then the result screen with `userId`'s
    /// side as winner after 2 seconds (practice: empty data, the banner goes again at once).
    void ShowResultInstruction(int userId, const platform::Json& data);
    /// Shows the banner layer and starts its animation.
    void StartYouWinAnimation();
    /// Stops the banner animation and hides its layer.
    void StopYouWinAnimation();
    /// The result screen's way back to the lobby.
    void OnClickBackToLobby();

    /// Hides the footer message and its background.
    void HideFooterInstruction();
    /// Hides the connection line and its background.
    void HideDisconnectionFooterInstruction();
    /// The same as HideDisconnectionFooterInstruction.
    void DisableDisconnectionMsg();

  private:
    void showOnFooter(const std::string& msg, float hideAfter);

    /// The opponent's room events this component acts on, while enabled.
    std::vector<RoomSubscription> roomEvents_;
};

} // namespace game
