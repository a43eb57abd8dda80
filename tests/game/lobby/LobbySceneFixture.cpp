#include "game/lobby/LobbySceneFixture.h"

#include "game/RecordingTransport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/account/GS.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/lobby/AudioManager.h"
#include "platform/device/ScreenKeyboard.h"
#include "platform/prefs/SettingsStore.h"

#include <cstdlib>
#include <unistd.h>

namespace lobbytest {

using engine::GameObject;
using engine::Vector3;
using gametest::RecordingTransport;

const std::filesystem::path& LobbySceneFixture::assets() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tabrix-lobby-assets-" + std::to_string(getpid()));
        std::filesystem::remove_all(d);
        const std::string cmd = std::string("node '") + TABRIX_SOURCE_DIR +
                                "/tests/game/lobby/build-settings-test-scene.mjs' '" + d.string() + "'";
        if (std::system(cmd.c_str()) != 0) return std::filesystem::path{};
        // Removed at exit by a copy of its own: the static may be gone by then.
        static const auto* const generated = new std::filesystem::path(d);
        std::atexit([] { std::filesystem::remove_all(*generated); });
        return d;
    }();
    return dir;
}

void LobbySceneFixture::SetUp() {
    ASSERT_FALSE(assets().empty()) << "the test scene could not be generated (is node on PATH?)";
    prefs_ = std::filesystem::temp_directory_path() / ("tabrix-lobby-" + std::to_string(getpid()));
    std::filesystem::remove_all(prefs_);
    platform::SettingsStore::openDefault(prefs_ / "settings.json");
    platform::ScreenKeyboard::reset();
    engine::AssetLog::setSink([this](const std::string& l) { loadErrors_.push_back(l); });
    RecordingTransport::sent = &sent_;
    game::SocketHandler::TransportFactory = [] { return std::make_unique<RecordingTransport>(); };
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    lobbyLoader_ = std::make_unique<engine::SceneLoader>(assets());

    addManagers();
    loadLobby();
}

void LobbySceneFixture::addManagers() {
    managers_ = app_.scenes().persistentScene().createObject("Managers");
    audio_ = managers_->addComponent<game::AudioManager>();
    managers_->addComponent<game::GS>();
    managers_->addComponent<game::SocketEventManager>();
    managers_->addComponent<game::SocketHandler>();
}

void LobbySceneFixture::TearDown() {
    engine::AssetLog::setSink({});
    engine::AssetBundle::setCurrent(nullptr);
    RecordingTransport::sent = nullptr;
    game::SocketHandler::TransportFactory = {};
    platform::ScreenKeyboard::reset();
    std::filesystem::remove_all(prefs_);
}

void LobbySceneFixture::loadLobby() {
    lobbyLoader_->install(app_.scenes());
    ASSERT_TRUE(app_.scenes().loadSceneNow("SettingsTest"))
        << (loadErrors_.empty() ? "" : loadErrors_.front());
    frames(1);
}

void LobbySceneFixture::loadPool() {
    poolLoader_.install(app_.scenes());
    ASSERT_TRUE(app_.scenes().loadSceneNow("Pool")) << (loadErrors_.empty() ? "" : loadErrors_.front());
    frames(1);
}

void LobbySceneFixture::restart(const std::function<void()>& whileStopped) {
    GameObject::destroy(managers_);
    frames(1);
    if (whileStopped) whileStopped();
    platform::SettingsStore::openDefault(prefs_ / "settings.json");
    addManagers();
    loadLobby();
}

void LobbySceneFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        app_.advance(kFrame);
}

GameObject* LobbySceneFixture::find(const std::string& name) const {
    return app_.find(name);
}

GameObject* LobbySceneFixture::find(const std::string& parent, const std::string& child) const {
    GameObject* p = find(parent);
    return p && !child.empty() ? p->findChild(child) : p;
}

void LobbySceneFixture::press(const std::string& parent, const std::string& child) {
    GameObject* g = find(parent, child);
    ASSERT_NE(g, nullptr) << "no " << parent << "/" << child;
    auto* b = g->getComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << parent << "/" << child << " is no button";
    b->click();
}

std::string LobbySceneFixture::sprite(const std::string& parent, const std::string& child) const {
    GameObject* g = find(parent, child);
    auto* img = g ? g->getComponent<engine::Image>() : nullptr;
    return img ? img->spriteName() : "<none>";
}

bool LobbySceneFixture::shown(const std::string& name) const {
    GameObject* g = find(name);
    return g && !(g->transform().localScale() == Vector3::zero());
}

std::string LobbySceneFixture::stored(const char* key) const {
    return platform::SettingsStore::instance().getString(key);
}

void LobbySceneFixture::applySettings(bool sound, bool music, bool vibration) {
    auto& s = platform::SettingsStore::instance();
    s.setString("SoundOn", sound ? "True" : "False");
    s.setString("MusicOn", music ? "True" : "False");
    s.setString("VibrationOn", vibration ? "True" : "False");
    audio_->SetSound();
}

std::vector<std::string> LobbySceneFixture::bar() const {
    std::vector<std::string> out;
    GameObject* b = find("MusicBar_Bg");
    for (std::size_t i = 0; b && i < b->childCount(); ++i)
        out.push_back(b->child(i)->getComponent<engine::Image>()->spriteName());
    return out;
}

std::vector<std::array<int, 3>> LobbySceneFixture::ugs() const {
    std::vector<std::array<int, 3>> out;
    for (const platform::Json& e : sent_)
        if (e.value("en", "") == "UGS")
            out.push_back({e["data"]["enableSound"].get<int>(), e["data"]["enableMusic"].get<int>(),
                           e["data"]["enableVibration"].get<int>()});
    return out;
}

bool LobbySceneFixture::clicked() const {
    return audio_->SFXSound->isPlaying() && audio_->SFXSound->clip().name == "ButtonClick";
}

} // namespace lobbytest
