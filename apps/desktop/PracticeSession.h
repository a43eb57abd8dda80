#pragma once
// The game behind the desktop window: the "Pool" scene in practice mode of the chosen game, the
// managers a match reads, the bot when asked for, and a result banner the front end adds on top
// of the match (practice ends with only a sound, which a window cannot show).
#include "apps/desktop/FrontEndHooks.h"

namespace desktop {

/// Hooks that make the desktop program play practice.
[[nodiscard]] FrontEndHooks practiceHooks();

} // namespace desktop
