#pragma once
#include <filesystem>

namespace engine {

/// The assets folder: $TABRIX_ASSETS when set and not empty, otherwise the folder the build was
/// configured with (TABRIX_ASSETS_DIR).
[[nodiscard]] std::filesystem::path assetsRoot();

} // namespace engine
