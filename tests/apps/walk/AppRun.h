#pragma once
// The `tabrix` program run on a UI script with its own dev services, in a data folder that
// outlives the run so that the next run of the same walk starts where this one left off.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace walk {

/// One JSON line per step as the program printed it, and how it ended.
struct RunResult {
    int code = -1;
    std::size_t scriptSteps = 0;
    std::vector<nlohmann::json> steps;
    std::string log; // the program's stderr, the dev services' lines among it

    /// Every step of the script went through.
    [[nodiscard]] bool ok() const;
    /// The failing step's line, or the last line; for test messages.
    [[nodiscard]] std::string why() const;
};

class AppRun {
  public:
    /// A fresh folder for the walk named `name`: the app's data, the dev backend's database, shots.
    explicit AppRun(const std::string& name);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    /// The steps of the walk scripts `files` (in the scripts folder), one after the other.
    static nlohmann::json script(const std::vector<std::string>& files);
    /// `more` added at the end of the steps `steps`.
    static nlohmann::json joined(nlohmann::json steps, const nlohmann::json& more);

    /// Runs the program on `steps` with `--dev-services`, each of `devOptions` given to the dev
    /// backend (`--dev-option`) and `appOptions` to the program itself (`--online`, `--bot`).
    RunResult run(const nlohmann::json& steps, const std::vector<std::string>& devOptions = {},
                  const std::vector<std::string>& appOptions = {});

    /// The app's settings store as the last run left it (an empty object when there is none).
    [[nodiscard]] nlohmann::json settings() const;
    /// Replaces the app's settings store, as a player's earlier runs would have left it.
    void writeSettings(const nlohmann::json& values) const;
    /// Whether the app's credential store holds `key`.
    [[nodiscard]] bool hasCredential(const std::string& key) const;
    /// Rows of `sql` run on the dev backend's database, as JSON objects.
    [[nodiscard]] nlohmann::json query(const std::string& sql) const;

    [[nodiscard]] const std::filesystem::path& shots() const { return shots_; }

  private:
    std::filesystem::path root_, data_, shots_, db_;
    int runs_ = 0;
};

} // namespace walk
