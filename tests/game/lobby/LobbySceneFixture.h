#pragma once
// The lobby's own screens (settings, cues, the shared message box) in a small scene generated from
// their scene module, headless, with the sound manager, the account manager and a recording
// backend link in the persistent scene, and the settings store in a temp folder.
#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {
class AudioManager;
}

namespace lobbytest {

inline constexpr float kFrame = 1.0f / 60.0f;

class LobbySceneFixture : public ::testing::Test {
  protected:
    /// Generates the scene's assets folder once for the whole program.
    static const std::filesystem::path& assets();

    void SetUp() override;
    void TearDown() override;

    /// Loads the lobby test scene again (after the match scene, say).
    void loadLobby();
    /// The match scene from the real bundles.
    void loadPool();
    /// Starts over as a new launch would: the store read back from its file, a new sound manager
    /// that has not applied anything yet, the lobby scene loaded fresh. `whileStopped` runs
    /// between the two launches.
    void restart(const std::function<void()>& whileStopped = {});

    void frames(int n);
    void addManagers();
    [[nodiscard]] engine::GameObject* find(const std::string& name) const;
    /// The child `child` of the object named `parent` ("SoundBtns", "Btn_ON").
    [[nodiscard]] engine::GameObject* find(const std::string& parent, const std::string& child) const;
    /// Clicks a button through its scene binding.
    void press(const std::string& parent, const std::string& child = {});
    [[nodiscard]] std::string sprite(const std::string& parent, const std::string& child = {}) const;
    [[nodiscard]] bool shown(const std::string& name) const;
    [[nodiscard]] std::string stored(const char* key) const;
    /// Stores the three switches as the login reply would and applies them.
    void applySettings(bool sound, bool music, bool vibration);
    /// The volume bar's sprites, segment by segment.
    [[nodiscard]] std::vector<std::string> bar() const;
    /// The "UGS" requests sent, as (sound, music, vibration).
    [[nodiscard]] std::vector<std::array<int, 3>> ugs() const;
    /// A click was played since the effects source was last stopped.
    [[nodiscard]] bool clicked() const;

    engine::Application app_;
    std::unique_ptr<engine::SceneLoader> lobbyLoader_;
    engine::SceneLoader poolLoader_;
    std::filesystem::path prefs_;
    std::vector<platform::Json> sent_;
    std::vector<std::string> loadErrors_;
    engine::GameObject* managers_ = nullptr;
    game::AudioManager* audio_ = nullptr;
};

} // namespace lobbytest
