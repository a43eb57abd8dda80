#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

/// Whole-file reads and crash-safe replacement of small files (settings, credentials, ids).
class AtomicFile {
  public:
    /// Result of reading a file: missing is not an error, anything else unreadable is.
    struct ReadResult {
        bool exists = false;
        std::optional<std::string> data; ///< empty when the file exists but could not be read
        std::string error;               ///< why it could not be read (no file content in it)
        bool tooLarge = false;           ///< it holds more than the limit (reading stopped there)
    };

    /// Files these stores keep are a few KiB; a larger one is damaged or not ours.
    static constexpr std::size_t kMaxReadBytes = 1024 * 1024;

    /// Reads the whole file if it holds at most `maxBytes`; stops reading past that.
    static ReadResult read(const std::filesystem::path& file, std::size_t maxBytes = kMaxReadBytes);

    /// Replaces `file` with `data`: temp file in the same folder, fsync, rename, fsync of the folder.
    /// A crash at any point leaves either the old or the new content, never a mix. The file gets
    /// `mode` whatever the umask. Returns false and fills `error` on failure (the old file stays).
    static bool write(const std::filesystem::path& file, const std::string& data, mode_t mode,
                      std::string& error);

    /// Removes the temp files that saves of `file` killed before their rename left next to it (they
    /// may hold old secrets in clear). A save still running in another process is left alone.
    /// Returns how many went.
    static int removeStaleTemps(const std::filesystem::path& file);

    /// Creates `dir` and its parents if needed; with `privateDir` the last folder is set to 0700.
    static bool ensureDir(const std::filesystem::path& dir, bool privateDir, std::string& error);
};

} // namespace platform
