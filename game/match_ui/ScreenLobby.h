#pragma once
// What the match screens ask of the lobby's shared pieces: the sound switch, the click, the error
// pop-up. The match screens declare it here and the lobby defines it (game/lobby/ScreenLobby.cpp),
// so these screens need no lobby header. Without the audio manager the sound is off; without the
// pop-up nothing closes.

namespace game::screen_lobby {

/// The player's sound switch is on.
[[nodiscard]] bool soundOn();
/// The button click.
void playClick();
/// Closes the error pop-up.
void closeErrorPopUp();

} // namespace game::screen_lobby
