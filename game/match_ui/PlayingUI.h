#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Slider;
} // namespace engine

namespace game {

/// The match screen's head-up display: the header with both seats, the chips badge, the group
/// panels or the nine-ball panel, the power slider, the spin panel button and the menu button.
class PlayingUI : public engine::Singleton<PlayingUI> {
  public:
    /// The power slider, scene object "StickSlider".
    engine::Slider* stickSlider = nullptr;
    /// The seats: children "User" and "Opponent" of the HUD's child "Header".
    engine::GameObject* User = nullptr;
    engine::GameObject* Opponent = nullptr;
    /// The chips badge, scene object "Chips_Bg".
    engine::GameObject* Chips_Bg = nullptr;
    /// The spin panel; open while its scale is not zero.
    engine::GameObject* CueAdjuster = nullptr;

    void deserialize(engine::FieldReader& f) override;
    /// Publishes `Inst` and finds the slider, the seats and the chips badge.
    void onAwake() override;
    /// Seats the table's players on the header.
    void start() override;

    /// Power slider events: 0 pressed, 1 value changed, 2 released.
    void GetValueFromSlider(int num);
    /// "more" opens the menu, "light" nothing, "cueadjuster" opens the spin panel, "cueclose"
    /// closes it; each press clicks first.
    void OnClickBtn(const std::string& btnName);
    /// Shows (scale one) or hides (scale zero) the spin panel.
    void OpenCueAdjuster(engine::Vector3 scale);
    /// Whether the spin panel is open.
    [[nodiscard]] bool IsCueAdjusterOpen() const;
    /// The panel was opened during the frame now running (by a click whose press the marker
    /// must not take for its own).
    [[nodiscard]] bool CueAdjusterOpenedThisFrame() const;

    /// Name, seat number and picture of every seated player on the "User" or "Opponent" seat.
    void SetAndSitUserOnHeader();
    /// The chips badge and the group panels (eight-ball) or the nine-ball panel.
    void SetPlayingBasedOnGame();
    /// Practice has no opponent: no header and no chat button.
    void SetHeaderForPracticeMode();

    /// The finger is on the spin panel's close button (the marker must not follow it there).
    void SetPointerOnCueClose(bool on);

  private:
    void openSpinPanelFromButton();
    /// The spin panel was opened at least once in this match.
    bool cueAdjusterOpened_ = false;
    std::uint64_t cueAdjusterOpenFrame_ = 0;
};

} // namespace game
