#pragma once

namespace game {

/// The kind of play the current match is.
enum class GameMode { Practice = 0, Cash = 1, PLAYWITHFRIEND = 2 };

} // namespace game
