#pragma once
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace game {

/// An on/off pair of switch buttons whose sprites are the setting's state: while on, the On button
/// shows "on_selected" and the Off button "off_unselected"; while off, "on_unselected" and
/// "off_selected". The lobby settings and the in-match menu read the state back from the sprites.
class SettingSwitch {
  public:
    static constexpr const char* kOnSelected = "on_selected";
    static constexpr const char* kOnUnselected = "on_unselected";
    static constexpr const char* kOffSelected = "off_selected";
    static constexpr const char* kOffUnselected = "off_unselected";

    /// The setting the pressed button shows: on, off, or nothing for an unknown sprite (or no button).
    [[nodiscard]] static std::optional<bool> shownState(const engine::Image* pressed, bool isOnButton);
    /// Both buttons' sprites for `state`; a missing button is skipped.
    static void show(engine::Image* on, engine::Image* off, bool state);
    /// Stores `value` under `key` as "True" or "False".
    static void store(const char* key, bool value);
    /// The click sound, when the sound manager exists.
    static void click();
    /// The image on the descendant of `root` named `name`, or null.
    [[nodiscard]] static engine::Image* imageNamed(engine::GameObject& root, const std::string& name);
};

} // namespace game
