/*
 * Translates keys and key chords from and to text through one table, searched in both directions.
 * Matching is exact, including case.
 */
#include "engine/input/Key.h"

#include <utility>

namespace engine {

namespace {
// A new Key needs an entry here; without one it cannot be parsed and keyName() gives "?".
constexpr std::pair<Key, const char*> kNames[] = {
    {Key::Enter, "Enter"},   {Key::Escape, "Escape"}, {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"}, {Key::Left, "Left"},     {Key::Right, "Right"},
    {Key::Up, "Up"},         {Key::Down, "Down"},     {Key::Home, "Home"},
    {Key::End, "End"},       {Key::Tab, "Tab"},       {Key::A, "A"},
    {Key::C, "C"},           {Key::V, "V"},           {Key::X, "X"},
};
} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (auto& [k, n] : kNames)
        if (name == n) return k;
    return std::nullopt;
}

const char* keyName(Key k) {
    for (auto& [key, n] : kNames)
        if (key == k) return n;
    return "?";
}

std::optional<KeyChord> keyChordFromName(std::string_view name) {
    KeyChord chord;
    for (;;) {
        // Prefixes may come in either order: "Ctrl+Shift+Left" sets both flags and leaves "Left"
        // for the lookup.
        if (name.starts_with("Shift+")) {
            chord.shift = true;
            name.remove_prefix(6);
        } else if (name.starts_with("Ctrl+")) {
            chord.ctrl = true;
            name.remove_prefix(5);
        } else {
            break;
        }
    }
    auto key = keyFromName(name);
    // A bare "Shift+" ends here, because the empty rest matches no key.
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}

} // namespace engine
