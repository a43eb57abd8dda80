#pragma once
#include "engine/input/Key.h"

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

/// One step of a UI script.
struct UiScriptStep {
    enum class Kind {
        Click,
        Type,
        Key,
        WaitScene,
        WaitText,
        WaitObject,
        WaitState,
        Seconds,
        Shot,
        Catch,
        Drop,
        Pause
    };
    Kind kind = Kind::Click;
    /// Object path (click, type, wait object), scene or state name, text to find or to type, shot
    /// file name, the connection to drop ("room" or "socket").
    std::string path;
    std::string text;
    engine::Key key = engine::Key::Enter;
    bool shift = false, ctrl = false;
    bool shown = true;  ///< wait object: shown (true) or hidden or gone (false)
    double seconds = 0; ///< seconds; pause: wall-clock seconds in the background
    /// A wait step fails when it is not done within this much game time.
    double within = 10;
    /// Catch: the wait kind whose condition (path, text, shown as above) takes the shot, the
    /// shot's file name, and how long the condition must hold first (seconds of game time).
    Kind on = Kind::WaitObject;
    std::string shotFile;
    double holdFor = 0;
};

/// A list of steps read from a JSON file: an array of one-key objects, or an object whose "steps"
/// holds that array. See the README for the format.
class UiScript {
  public:
    std::vector<UiScriptStep> steps;

    /// False with a one-line `error` (file, step number, what is wrong) on anything it cannot use.
    [[nodiscard]] static bool load(const std::filesystem::path& file, UiScript& out, std::string& error);
    [[nodiscard]] static bool parse(const std::string& text, UiScript& out, std::string& error);
    /// "Enter", "Shift+Tab", "Ctrl+A", ... into a key step.
    [[nodiscard]] static bool parseKey(const std::string& name, UiScriptStep& step);
};

} // namespace desktop
