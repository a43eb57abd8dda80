#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

/// The protected store for passwords and tokens ("PASSWORD", "PS", "AT").
///
/// Its own file, in its own folder: folder 0700 and file 0600, both enforced on every open and
/// save whatever the umask, so only this user can read them. Values never reach the log; error
/// lines name keys and the file, nothing else. Changes are written through atomically, as in
/// `SettingsStore`.
class CredentialStore {
  public:
    /// Opens the store backed by `file`; its folder is made private.
    explicit CredentialStore(std::filesystem::path file);

    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    /// The secret under `key`, or "" if none.
    [[nodiscard]] std::string get(std::string_view key) const;
    /// True if a secret is stored under `key`.
    [[nodiscard]] bool contains(std::string_view key) const;
    /// Stores `value` under `key` and saves.
    void set(std::string_view key, std::string_view value);
    /// Removes `key` and saves.
    void remove(std::string_view key);
    /// Removes every secret and saves (sign-out); temp files of killed saves go too.
    void clear();

    /// The file behind the store.
    [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

    /// Keys that must live here and never in the plain settings store.
    [[nodiscard]] static bool isCredentialKey(std::string_view key);

    /// The process-wide store, opened at `defaultFile()` on first use unless `openDefault` ran.
    static CredentialStore& instance();
    /// Replaces the process-wide store with one on `file` (the default file when empty).
    static CredentialStore& openDefault(const std::filesystem::path& file = {});
    /// "credentials/credentials.json" in `AppFolders::dataDir()`.
    static std::filesystem::path defaultFile();

  private:
    bool saveLocked();

    std::filesystem::path file_;
    nlohmann::json values_;
    mutable std::mutex mutex_;
};

} // namespace platform
