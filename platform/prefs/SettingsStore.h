#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

/// Persistent key-value settings of string and int values, kept as a JSON object in one file.
///
/// Every change is written through at once (atomic replace of the file, see `AtomicFile`):
/// the store is a few dozen short values changed on rare player actions, and a value set just
/// before a crash or a kill must survive it. A corrupt file on load is moved aside and the store
/// starts empty. Passwords and tokens do not belong here: the keys owned by `CredentialStore`
/// are refused with an error line.
class SettingsStore {
  public:
    /// Opens the store backed by `file`, loading what it holds.
    explicit SettingsStore(std::filesystem::path file);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The string under `key`, or `defaultValue` if absent or not a string.
    [[nodiscard]] std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    /// The int under `key`, or `defaultValue` if absent or not an int.
    [[nodiscard]] int getInt(std::string_view key, int defaultValue = 0) const;
    /// Stores a string under `key` (replacing a value of either type) and saves.
    void setString(std::string_view key, std::string_view value);
    /// Stores an int under `key` (replacing a value of either type) and saves.
    void setInt(std::string_view key, int value);
    /// True if `key` holds a value.
    [[nodiscard]] bool hasKey(std::string_view key) const;
    /// Removes `key` and saves.
    void deleteKey(std::string_view key);
    /// Removes every key and saves (sign-out); temp files of killed saves go too.
    void deleteAll();
    /// Writes the store to its file now; false (with an error line) if that failed. Changes save
    /// on their own, so this is only needed to retry after a failed save.
    bool save();

    /// The file behind the store.
    [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

    /// The process-wide store, opened at `defaultFile()` on first use unless `openDefault` ran.
    static SettingsStore& instance();
    /// Replaces the process-wide store with one on `file` (the default file when empty).
    /// Call at start-up, before anything holds a reference to `instance()`.
    static SettingsStore& openDefault(const std::filesystem::path& file = {});
    /// "settings.json" in `AppFolders::dataDir()`.
    static std::filesystem::path defaultFile();

  private:
    bool accepts(std::string_view key) const;
    void storeLocked(std::string_view key, nlohmann::json value);
    bool saveLocked();

    std::filesystem::path file_;
    nlohmann::json values_;
    mutable std::mutex mutex_;
};

} // namespace platform
