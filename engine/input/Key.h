#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The keys the UI reacts to. Letters are only those of the editing shortcuts.
enum class Key { Enter, Escape, Backspace, Delete, Left, Right, Up, Down, Home, End, Tab, A, C, V, X };

/// One keyboard event of a frame: a key press with its modifiers, or text entered (UTF-8).
struct KeyboardEvent {
    bool isText = false;
    Key key = Key::Enter;
    bool shift = false;
    bool ctrl = false;
    std::string text;
};

/// "Enter", "Escape", "Left", ... and "A"; nullopt for anything else.
[[nodiscard]] std::optional<Key> keyFromName(std::string_view name);
[[nodiscard]] const char* keyName(Key k);

/// A key with its modifiers, as written "Shift+Tab" or "Ctrl+Shift+Left".
struct KeyChord {
    Key key = Key::Enter;
    bool shift = false;
    bool ctrl = false;
};
[[nodiscard]] std::optional<KeyChord> keyChordFromName(std::string_view name);

} // namespace engine
