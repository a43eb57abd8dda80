#pragma once
#include "apps/desktop/Options.h"

#include <functional>
#include <string>

namespace engine {
class Application;
}

namespace desktop {

/// Where the game layer plugs into the desktop program without the program knowing any rules. The
/// program registers the engine's and the game's component types itself; every hook is optional,
/// and with none the scene loads and its components run on their own.
struct FrontEndHooks {
    /// The scene the program loads.
    std::string sceneName = "Pool";
    /// Runs after the types are registered and before the scene loads: the application-wide
    /// managers the scene reads when it starts (game mode, game type, sound).
    std::function<void(engine::Application& app, const Options& options)> prepareScene;
    /// Runs once after the scene loaded and before the first frame: set up the match (practice
    /// mode, a bot). Returning false stops the program with `error` as the message.
    std::function<bool(engine::Application& app, const Options& options, std::string& error)> setUpMatch;
    /// Runs before every frame, after the window's events went into the engine's input (a bot
    /// feeds the pointer here).
    std::function<void(engine::Application& app)> beforeFrame;
    /// Asked to stop from outside (Ctrl-C, a kill): checked with the window's events, so also while
    /// the app is in the background and runs no frames.
    std::function<bool()> stopRequested;
    /// Drops a connection of the app ("room": the room service's; "socket": the backend's) as a
    /// network fault would, for UI scripts. False with `error` when it cannot.
    std::function<bool(engine::Application& app, const std::string& what, std::string& error)> drop;
    /// The match has presented its result (`--after end` takes the screenshot then).
    std::function<bool()> matchOver;
    /// A screenshot's game time keeps pace with the clock: the scene waits on outside services
    /// (the server choice, the socket) that answer in real time.
    bool screenshotInRealTime = false;
};

} // namespace desktop
