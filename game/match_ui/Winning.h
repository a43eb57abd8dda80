#pragma once
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "engine/time/Sequence.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

namespace game {

/// The result screen (this component's object, shown by scale one) and the result report. The
/// backend's result notice "WD" decides who won and drives the presentation on both devices; the
/// loss panel "YouLoss" is opened and closed only by the screen's controls.
class Winning : public engine::Singleton<Winning> {
  public:
    /// How long the steps of the result sequence wait.
    static constexpr float kCrownWait = 1.5f;
    static constexpr float kChipsWait = 1.5f;
    static constexpr float kChipsShowWait = 1.3f;
    static constexpr float kCoinSoundTime = 1.2f;
    /// A notice with more players than this is refused.
    static constexpr std::size_t kMaxPlayers = 8;

    /// One player of a result notice.
    struct NoticePlayer {
        std::string uid;
        std::string name;
        std::string image;
        std::optional<double> chips;
    };
    /// A result notice as read: every value checked.
    struct Notice {
        std::string uid;
        double chips = 0;
        double totalChips = 0;
        bool isLeft = false;
        /// Null entries and empty objects stay in as empty players: they count, but fill nothing.
        std::vector<std::optional<NoticePlayer>> players;
    };

    /// Raised for every result notice taken, after the screens were started (tools read it).
    static inline engine::Event<const Notice&> OnResultNotice;

    /// Picture holders of the two players, found by name when the screen is created.
    engine::GameObject* UserProfile_Winning = nullptr;
    engine::GameObject* OpponentProfile_Winning = nullptr;
    /// The winner's new chips total, shown once the chips animation has played.
    double upadetdChipsAfterAnim = 0;

    void onAwake() override;
    /// Takes the result "WD" and the opponent's absence "WUL".
    void onEnable() override;
    void onDisable() override;

    /// Marks the result decided and reports the winner's account id ("WD"): the local player's
    /// for 0, the opponent's otherwise.
    void ShareWinningData(int UserIndex);
    /// The backend confirms the opponent is gone ("WUL"): reports the local player as winner unless
    /// a result was reported already or the opponent is back.
    void CheckOpponentAndDecideWinner(const platform::Json& data);
    /// Result "WD": presents the winner it names, whatever this device judged, then leaves the room.
    /// A notice that does not read gives one error line and changes nothing.
    void OnReceiveWinningData(const platform::Json& data);
    /// A result notice has been taken on this table: the match is over here.
    [[nodiscard]] bool ResultTaken() const { return resultTaken_; }
    /// Reads a result notice; on failure `why` says what did not read.
    [[nodiscard]] static std::optional<Notice> ReadNotice(const platform::Json& data, std::string& why);

    /// Opens the result screen with `UserIndex` (0 the local player) as winner after
    /// `startWaiting` seconds. Empty data (practice) only takes the win banner down.
    void SetAndOpenWinningScreen(int UserIndex, float startWaiting, const platform::Json& winningUsersData);
    /// The crown on the winner's side, then the chips animation and the new total.
    void StartWinningAnimation(int userIndex);
    /// Turns the chips animation towards the winner (0 local, 1 opponent) and plays it.
    void StartChipsAnim(int userIndex);
    /// Shows the new total on "user" (local) or "opp" (opponent) side once the chips have flown.
    void UpdateChipsSfterAnim(const std::string& userName);
    void StopCoinMusic();

    void OpenWinningScreen();
    void CloseWinningScreen();
    void OpenLossScreen();
    void CloseLossScreen();
    /// Back to the lobby: loads the game selection, or says why it cannot.
    static void LoadGameSelection();
    /// Closes the loss panel, goes back to the game selection and sets the mode back to cash.
    void OnCLickCloseLossScreen();

  private:
    BackendReplies::Result receive(const platform::Json& data);
    void fillPlayers(const Notice& notice);
    engine::Sequence openSequence(int UserIndex, float startWaiting);
    engine::Sequence winningAnimation(int userIndex);
    engine::Sequence chipsAfterAnim(std::string userName);
    [[nodiscard]] engine::AudioSource* coinSound() const;

    std::vector<BackendReplies::Subscription> replies_;
    bool resultTaken_ = false;
};

} // namespace game
