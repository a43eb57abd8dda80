#pragma once
// Named states of the match a UI script can wait for or catch a shot in, read off the running
// game: moments a script cannot name by an object on the screen (whose turn it is, a ball in
// hand after a foul, the opponent's stick moving here).
#include <string>
#include <string_view>

namespace desktop {

class ScriptStates {
  public:
    /// Whether `name` is a state this class answers ("ball-in-hand", "opponent-aim",
    /// "opponent-shot", "match-over").
    [[nodiscard]] static bool known(std::string_view name);
    /// The names, for an error line.
    [[nodiscard]] static std::string list();
    /// Whether the state holds in the running game now; false for an unknown name.
    [[nodiscard]] static bool holds(std::string_view name);
};

} // namespace desktop
