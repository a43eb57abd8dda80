#include "platform/device/AppFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {
// Treats an empty variable as unset: an empty XDG_DATA_HOME moves on to HOME instead of giving the
// relative path "tabrix".
const char* nonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
} // namespace

std::filesystem::path AppFolders::dataDir() {
    if (const char* dir = nonEmptyEnv("TABRIX_DATA_DIR")) return dir;
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "tabrix";
    const char* home = nonEmptyEnv("HOME");
    if (!home) {
        const passwd* pw = ::getpwuid(::getuid());
        if (pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    // With neither HOME nor a home in the password database, the folder is relative to the working
    // directory: ./.local/share/tabrix.
    const std::filesystem::path base = home ? home : ".";
    return base / ".local" / "share" / "tabrix";
}

} // namespace platform
