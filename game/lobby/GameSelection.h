#pragma once
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

/// The lobby's game-selection panel: the header with the player's picture, name and chips, the
/// game buttons, the daily-bonus pop-up and log-out; it switches to the dashboard panel when the
/// tier list arrives.
class GameSelection : public engine::Singleton<GameSelection> {
  public:
    engine::GameObject* GameSelectionScreen = nullptr;
    engine::GameObject* GameOptionScreen = nullptr;
    /// The header picture (an image with an IMGLoader).
    engine::GameObject* ProfilePic = nullptr;
    /// Header texts of the name and the chips.
    engine::GameObject* PName = nullptr;
    engine::GameObject* GSchips = nullptr;
    /// Text of the daily-bonus pop-up.
    engine::GameObject* bonusChips = nullptr;
    /// The daily-bonus pop-up "DailyBonusScreen", found on the first frame.
    engine::GameObject* claimChipsScreen = nullptr;

    static constexpr const char* kExitMessage = "Are you want to quit this game?";
    static constexpr const char* kBonusSuffix = " free chips ";

    void deserialize(engine::FieldReader& f) override;
    /// Listens to the name and chips notifications while enabled.
    void onEnable() override;
    void onDisable() override;
    /// Header filled, the game-selection panel shown, lobby music, the daily bonus once per login.
    void start() override;

    /// Header name, chips and picture from the player's record.
    void SetGameSelectionData();
    void updateChips() { SetGameSelectionData(); }
    void UpdateName();
    void UpdateChips(double val);
    /// Reloads the player's picture into "UserProfile_Header".
    void UpdateHeaderProfile();
    /// Shows the dashboard panel and fills its tiers.
    void OpenGameOptionScreen();
    void ClickBackBtn();
    /// From the dashboard back to the game selection; on the game selection, offers to quit.
    void OnClickFooterBackBtn();
    /// The panel's buttons by name, after the click sound.
    void OnClickBtn(const std::string& btnName);

  private:
    void chooseGame(const std::string& gameType);
    engine::Event<double>::Id chipsId_ = 0;
    engine::Event<>::Id nameId_ = 0;
};

} // namespace game
