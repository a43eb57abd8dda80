#pragma once
#include "engine/scene/Singleton.h"
#include "engine/time/Sequence.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace game {

/// The lobby's settings screen: music, sound and vibration switches ("MusicBtns", "SoundBtns",
/// "Vibrationbtns", each with "Btn_ON" and "Btn_Off") over `AudioManager`, and the music volume
/// bar "MusicBar_Bg", whose children are its segments. Every change is stored at once and reported
/// to the backend; the screen is hidden (scale 0) until opened.
class Settings : public engine::Singleton<Settings> {
  public:
    /// The panel that scales in when the screen opens.
    engine::GameObject* Popup = nullptr;
    /// The direction the volume steps in: +1 or -1, turning at 0 and 3.
    int incrimentalValue = 1;
    /// The volume bar; its children are the segments, counted from 0.
    engine::GameObject* MusicBar_Bg = nullptr;

    void deserialize(engine::FieldReader& f) override;
    /// Publishes `Inst`; finds the bar and the switch buttons by their names.
    void onAwake() override;

    /// Shows the switches and the bar from the current settings, then scales the panel in.
    void OpenSettingsScreen();
    void SetSettingScreen();
    /// `isOn` is 1 from a pair's "Btn_ON" and 0 from its "Btn_Off"; either button toggles.
    void OnClickMusicOnOffBtns(int isOn);
    void OnClickSoundOnOffBtns(int isOn);
    void OnClickVibrationBtns(int isOn);
    /// One volume step, bouncing between 0 and 3.
    void OnClickVolumeBar();
    /// Click sound, then `CloseSettingScreen`.
    void OnClickCloseBtn();
    /// Stores the volume under "BGVolume" and hides the screen.
    void CloseSettingScreen();
    /// Every segment empty.
    void DisableMusicBar();
    /// Fills the bar one segment every half second (restarting a fill already running).
    void EnableMusicBard();

    /// The screen is showing.
    [[nodiscard]] bool IsShown() const;

  private:
    struct Pair {
        engine::Image* on = nullptr;
        engine::Image* off = nullptr;
    };
    Pair pairOf(const char* group);
    /// The setting pair `p`'s pressed button shows, if it shows one.
    [[nodiscard]] static std::optional<bool> toggled(const Pair& p, int isOn);
    std::vector<engine::Image*> segments() const;
    void showVolume();
    void showSegment(engine::Image* segment, std::size_t index);
    engine::Sequence fillBar();
    static void sendSettings();

    Pair music_, sound_, vibration_;
};

} // namespace game
