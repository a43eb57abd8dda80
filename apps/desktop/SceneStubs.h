#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

/// Stand-ins for component types that no linked library registered, so the front end can show a
/// scene before (or without) the game layer: each stand-in reads nothing and does nothing, and the
/// operations that scene bindings name on it do nothing either. Types already registered are left
/// alone, so once the game registers its own nothing is stood in for.
///
/// Scans the JSON files under `folders` (scenes, templates, resources). Returns the type names it
/// stood in for, sorted.
std::vector<std::string> standInForUnknownComponents(const std::vector<std::filesystem::path>& folders);

/// The folders that scene `sceneName` is built from: its bundle's folder and the resources folder.
[[nodiscard]] std::vector<std::filesystem::path> sceneSourceFolders(const std::string& sceneName);

} // namespace desktop
