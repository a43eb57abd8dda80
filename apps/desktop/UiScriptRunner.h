#pragma once
#include "apps/desktop/UiScript.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Application;
class GameObject;
} // namespace engine

namespace desktop {

class SdlInput;

/// Plays a UI script against the running program, one frame of 1/60 s of game time at a time and
/// as fast as the machine goes. Clicks and typing are SDL events put in the program's own event
/// queue, so they take the way a person's do: the window's event loop, the event system, the
/// widget under the pointer. Each step prints one JSON line; a step that is not done within 10 s
/// of game time fails the run. A catch step arms a shot that any later frame takes once its
/// condition has held long enough, whatever step runs then.
class UiScriptRunner {
  public:
    /// What the runner needs from the program for each frame.
    struct Frame {
        /// Feeds the queued window events into the engine; an exit code to stop, or -1.
        std::function<int()> pumpEvents;
        /// Advances the game by `dt`.
        std::function<void(float dt)> advance;
        /// Draws and presents the frame.
        std::function<void()> draw;
        /// Whether every frame is drawn (a window someone may watch); otherwise only those shot.
        bool drawEveryFrame = true;
        /// Writes the last frame to a PNG.
        std::function<bool(const std::string& file, std::string& error)> savePng;
        /// Sends the app to the background (true) or brings it back; nothing of the game runs between.
        std::function<void(bool paused)> setPaused;
        /// Drops a connection ("room" or "socket") as a network fault would; false with `error` when
        /// it cannot.
        std::function<bool(const std::string& what, std::string& error)> drop;
    };

    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr double kStepTimeout = 10.0;

    UiScriptRunner(const UiScript& script, std::filesystem::path shotDir, std::FILE* out = stdout);

    /// Runs every step in order; 0 when all are done, 1 at the first that fails (the rest do not run).
    int run(engine::Application& app, const SdlInput& mapping, const Frame& frame);

    /// The object at `path` ("Root/Child/Leaf" from a scene root) or, for a bare name, the first shown
    /// object of that name (the first of that name when none shows); null when there is none.
    [[nodiscard]] static engine::GameObject* resolve(engine::Application& app, const std::string& path);
    /// Active, not scaled away (with everything above it) and not in a "Hidden" animation state.
    [[nodiscard]] static bool shown(const engine::GameObject& g);

  private:
    /// One frame's work on a step: -1 still going, 0 done, 1 failed (with `why_`).
    int act(engine::Application& app, const SdlInput& mapping, const UiScriptStep& s, const Frame& frame);
    bool clickable(engine::Application& app, engine::GameObject* g, const std::string& path);
    /// Whether a wait's condition holds now; `why_` says what is missing when not.
    bool holds(engine::Application& app, UiScriptStep::Kind kind, const UiScriptStep& s);
    /// Draws (when not every frame is drawn) and writes the frame; false with `why_`.
    bool saveShot(const std::string& name, const Frame& frame);
    /// Takes the shot of every armed catch whose condition has held long enough.
    void watch(engine::Application& app, const Frame& frame, float dt);
    void reportUncaught();
    void report(std::size_t n, bool ok, const std::string& why);
    /// One line about a catch step.
    void note(const UiScriptStep& s, const std::string& what);

    struct Armed {
        const UiScriptStep* step;
        double held;
        bool taken;
    };

    const UiScript& script_;
    std::filesystem::path shotDir_;
    std::FILE* out_;
    int phase_ = 0;
    double elapsed_ = 0;
    float targetX_ = 0, targetY_ = 0;
    /// Wall-clock start of a pause step.
    std::chrono::steady_clock::time_point pausedAt_;
    std::string why_;
    std::vector<Armed> armed_;
};

} // namespace desktop
