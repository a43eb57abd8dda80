#pragma once
// The whole app behind the desktop window: it opens at the splash scene, whose managers take it
// from the server choice to the login or the lobby. With --dev-services the run brings its own
// dev backend and room service.
#include "apps/desktop/FrontEndHooks.h"

#include <string>

namespace desktop {

/// Hooks that make the desktop program run the app from its splash.
[[nodiscard]] FrontEndHooks appHooks();

/// The root address of the dev backend in use ("http://HOST:PORT/"), from the Local tier.
[[nodiscard]] std::string backendRoot();

} // namespace desktop
