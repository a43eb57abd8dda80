#pragma once

#include <filesystem>

namespace platform {

/// Where the app keeps its files on this machine.
class AppFolders {
  public:
    /// The app's data folder: $TABRIX_DATA_DIR, else $XDG_DATA_HOME/tabrix, else
    /// ~/.local/share/tabrix. Read on every call, so tests and child processes can point it
    /// elsewhere. Not created here.
    static std::filesystem::path dataDir();
};

} // namespace platform
