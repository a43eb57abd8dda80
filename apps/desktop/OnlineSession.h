#pragma once
// `tabrix --online`: the app from its splash, signed in as a new player of the dev backend, which
// takes the lobby's tier button of the chosen game and fee and plays the cash match in the window:
// the matchmaking screen, the match against another window or the house player, the result
// screen. The person's pointer plays this side's shots; with --bot the practice bot does, with
// the pointer too, and takes the result screen back to the lobby.
#include "apps/desktop/FrontEndHooks.h"

namespace desktop {

/// Hooks that make the desktop program play one online match (the app's hooks underneath).
[[nodiscard]] FrontEndHooks onlineHooks();

} // namespace desktop
