/*
 * Prepares the lobby scene for tests and gives them helpers to press buttons, read what is
 * displayed and list the requests sent. `SetUp` registers the types, swaps the server settings and
 * fills in the user, but loads no scene; a test calls `loadLobby` before it uses the helpers that
 * look up scene objects. Those all go through `object`, so a wrong path fails in one place.
 */
#include "game/lobby/GameSelectionSceneFixture.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"

using platform::Json;

namespace lobbytest {

void LobbySceneTest::SetUp() {
    BackendTest::SetUp();
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    loader_.install(app_->scenes());
    savedSettings_ = game::ServerSettings::current();
    // Changes a copy, because the settings are shared static state and `TearDown` has to put the
    // saved ones back for later tests.
    game::ServerSettings offline = savedSettings_;
    offline.roomUrls = {"", "", ""};
    game::ServerSettings::setCurrent(offline);

    table_ = managers_->addComponent<game::TabrixController>();
    room_ = managers_->addComponent<game::TabrixRoomManager>();
    preloader_ = managers_->addComponent<game::Preloader>();
    bundles_ = managers_->addComponent<RecordingLoader>();
    // Only the flag is set and no open event is raised, so the socket handler does not go through
    // its connect sequence here.
    fake_->open = true;
    game::UserData& me = gs_->_userData;
    me.Id = "u-ann";
    me.Name = "Ann";
    me.Chips = 2500.5;
    me.ProfilePicture = "pp/ann.png";
    me.BonusChips = 100;
    me.isBonusShow = false;
}

void LobbySceneTest::TearDown() {
    game::ServerSettings::setCurrent(savedSettings_);
    BackendTest::TearDown();
    engine::AssetBundle::setCurrent(nullptr);
}

void LobbySceneTest::loadLobby() {
    ASSERT_TRUE(app_->scenes().loadSceneNow("GameSelection")) << log_.text();
    app_->advance(0.02f);
    ASSERT_NE(game::GameSelection::Inst, nullptr) << "scene data lacks GameSelection";
    ASSERT_NE(game::MainDashboard::Inst, nullptr) << "scene data lacks MainDashboard";
}

engine::GameObject& LobbySceneTest::object(const std::string& pathOrName) const {
    engine::Scene* s = app_->scenes().activeScene();
    engine::GameObject* g = s ? s->findPath(pathOrName) : nullptr;
    // A path match wins, and the name search is only the second try. With no active scene both are
    // skipped and the throw below reports it; GoogleTest counts the exception as a failure.
    if (!g && s) g = s->find(pathOrName);
    if (!g) throw std::runtime_error("the lobby has no \"" + pathOrName + "\"");
    return *g;
}

void LobbySceneTest::click(const std::string& pathOrName) {
    auto* b = object(pathOrName).getComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << pathOrName << " is no button";
    b->click();
}

std::string LobbySceneTest::textAt(const std::string& pathOrName) const {
    return textOf(&object(pathOrName));
}

bool LobbySceneTest::shown(const std::string& pathOrName) const {
    const engine::GameObject& g = object(pathOrName);
    // Needs a scale of exactly one as well as an active object, so a panel that is active but
    // scaled to 0 or 0.5 counts as not shown.
    return g.activeInHierarchy() && g.transform().localScale() == engine::Vector3::one();
}

std::vector<Json> LobbySceneTest::sent(const std::string& en) const {
    // Keeps the sending order and returns copies; the list is empty when no request has that code.
    std::vector<Json> out;
    for (const auto& r : fake_->sent)
        if (r.value("en", "") == en) out.push_back(r);
    return out;
}

Json LobbySceneTest::seat(const std::string& uid, const std::string& name, double chips,
                          const std::string& image) {
    return Json{{"name", name}, {"uid", uid}, {"image", image}, {"chips", chips}, {"si", 0}};
}

} // namespace lobbytest
