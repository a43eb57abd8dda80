#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace platform {

/// Loading and saving the JSON object behind a store. Error lines name the store and the file,
/// never any of its content.
class JsonFile {
  public:
    /// Removes what killed saves of `file` left behind (see `AtomicFile::removeStaleTemps`), with an
    /// information line when there was any.
    static void removeStaleTemps(const std::filesystem::path& file, std::string_view store);

    /// Removes stale temp files first (`removeStaleTemps`), then reads.
    /// The object in `file`; an empty object if the file does not exist. An unreadable or corrupt
    /// file gives one error line, is moved aside as "<name>.corrupt" and yields an empty object.
    static nlohmann::json loadObject(const std::filesystem::path& file, std::string_view store);

    /// Writes `object` atomically with `mode`, creating the folder (0700 with `privateDir`).
    /// Failure gives one error line and returns false; the previous file stays intact.
    static bool saveObject(const std::filesystem::path& file, const nlohmann::json& object, mode_t mode,
                           bool privateDir, std::string_view store);
};

} // namespace platform
