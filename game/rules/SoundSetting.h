#pragma once
// Whether the match may play its sound effects. The rules declare the question here and the audio
// settings answer it (game/lobby/SoundSetting.cpp), so no rules file needs the settings' header.

namespace game::sound_setting {

/// The player's sound switch is on; false without the audio settings in the app.
[[nodiscard]] bool soundOn();

} // namespace game::sound_setting
