#pragma once

namespace game {

/// Game types of the shared backend; this client plays only the two pool games. Other values
/// name games of the family it does not play.
enum class TabrixSelectionType { EightBallPool = 1, NineBallPool = 2, Snooker = 4 };

} // namespace game
