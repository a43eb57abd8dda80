#pragma once
// The real "Splash" scene, headless, with private settings files and every log line captured.
// The network is off unless a test turns it on, so the server choice waits where it starts.
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/backend/ServerSettings.h"
#include "platform/device/Reachability.h"
#include "platform/log/LogCapture.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"
#include "platform/prefs/TestDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tabrix_test {

class SplashSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Reachability::setOverride(platform::NetworkReachability::None);
        platform::SettingsStore::openDefault(dir_ / "settings.json");
        platform::CredentialStore::openDefault(dir_ / "credentials" / "credentials.json");
        savedServers_ = game::ServerSettings::current();
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        freshApp();
    }
    /// A new run of the app: the app-wide managers of the last one are gone.
    void freshApp() {
        app_.reset();
        engine::AssetBundle::setCurrent(nullptr);
        app_ = std::make_unique<engine::Application>();
        loader_.install(app_->scenes());
    }
    void TearDown() override {
        app_.reset();
        engine::AssetBundle::setCurrent(nullptr);
        game::ServerSettings::setCurrent(savedServers_);
        platform::Reachability::setOverride(std::nullopt);
    }

    /// Loads the splash scene and runs its first frame (the app-wide roots move to the
    /// persistent scene then).
    void loadSplash() {
        ASSERT_TRUE(app_->scenes().loadSceneNow("Splash")) << log_.text();
        app_->advance(1.0f / 60);
    }
    [[nodiscard]] engine::GameObject* find(const std::string& name) const { return app_->find(name); }
    /// An object by its path from a root of the active or the persistent scene.
    [[nodiscard]] engine::GameObject* at(const std::string& path) const {
        const auto slash = path.find('/');
        engine::GameObject* root = app_->find(path.substr(0, slash));
        return root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
    }
    [[nodiscard]] static bool shown(const engine::GameObject* g) {
        return g && g->transform().localScale().x > 0.99f;
    }

    /// Game time in frames of `dt`, as fast as it goes.
    void run(double seconds, float dt = 1.0f / 60) {
        for (double t = 0; t < seconds; t += dt)
            app_->advance(dt);
    }
    /// Frames paced by the clock until `done` holds or `seconds` pass: for outside services.
    bool pump(double seconds, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            app_->advance(0.02f);
        }
        return done();
    }

    TestDir dir_;
    LogCapture log_;
    game::ServerSettings savedServers_;
    std::unique_ptr<engine::Application> app_;
    engine::SceneLoader loader_;
};

} // namespace tabrix_test
