/*
 * Picks the assets folder from the environment first, then the build setting, then the relative
 * path "assets".
 */
#include "engine/assets/AssetRoot.h"

#include <cstdlib>

namespace engine {

std::filesystem::path assetsRoot() {
    if (const char* env = std::getenv("TABRIX_ASSETS"); env && *env) return env;
#ifdef TABRIX_ASSETS_DIR
    return TABRIX_ASSETS_DIR;
#else
    return "assets";
#endif
}

} // namespace engine
