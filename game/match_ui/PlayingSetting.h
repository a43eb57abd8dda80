#pragma once
#include "engine/scene/Singleton.h"

#include <string>

namespace engine {
class Image;
}

namespace game {

/// The in-match menu: music and sound switches and the leave-game action. Each switch button's
/// sprite is the state the menu reads back ("on_selected"/"off_unselected" while the setting is
/// on, "on_unselected"/"off_selected" while it is off).
class PlayingSetting : public engine::Singleton<PlayingSetting> {
  public:
    /// The menu is shown.
    bool IsOpen = false;
    /// The pointer is over the menu's panel.
    bool IsPointerOnBackPopUp = false;

    /// The switch buttons' images ("Btn_MusicOn", "Btn_MusicOff", "Btn_SoundOn", "Btn_SoundOff").
    engine::Image* Btn_MusicOn = nullptr;
    engine::Image* Btn_MusicOff = nullptr;
    engine::Image* Btn_SoundOn = nullptr;
    engine::Image* Btn_SoundOff = nullptr;

    void onAwake() override;
    /// Shows the music pair from the music setting.
    void start() override;

    /// "close" closes the menu; "leave" asks for confirmation in the shared pop-up.
    void OnClickBtn(const std::string& btnName);
    /// 1 from the On button, 0 from the Off button; either toggles the setting.
    void OnClickMusicOnOffBtns(int isOn);
    void OnClickSoundOnOffBtns(int isOn);
    /// Music was switched on: sound goes off.
    void OnMusicStartSoundOff();
    /// Sound was switched on: music goes off.
    void OnSoundSartMusicOff();

    /// Both pairs from the current settings.
    void SetBackMenuOnOpen();
    void OpenPlayingPopUp();
    void ClosePlayingPopUp();
    /// Closes the menu when it is shown.
    void CheckAndClosePopUp();
    void OnPointEnterOnPopup();
    void OnPointerExitOnPopUp();

  private:
    void showPair(engine::Image* on, engine::Image* off, bool state);
    void sendSettings();
};

} // namespace game
