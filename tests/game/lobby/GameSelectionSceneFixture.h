#pragma once
// The real "GameSelection" scene, headless, over the app-wide managers of the backend tests:
// replies go in through the response dispatcher, requests come out of the fake socket, and the
// scene loader records what it is asked to load. The room service has no address here, so the
// room manager never connects.
#include "game/backend/BackendFixture.h"

#include "engine/assets/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/account/Preloader.h"
#include "game/backend/ServerSettings.h"
#include "game/lobby/GameSelection.h"
#include "game/lobby/MainDashboard.h"

namespace lobbytest {

using tabrix_test::Json;

/// Records the bundle and scene of every load instead of loading.
struct RecordingLoader : game::LoadAssetBundle {
    std::vector<std::string> loads;
    void assetsLoadAfterBundle(const std::string& bundle, const std::string& scene) override {
        loads.push_back(bundle + "/" + scene);
    }
};

class LobbySceneTest : public tabrix_test::BackendTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads a fresh "GameSelection" scene and runs its first frame.
    void loadLobby();
    /// The scene object at a path from the root, or by name; fails the test when missing.
    engine::GameObject& object(const std::string& pathOrName) const;
    /// Presses the button on that object.
    void click(const std::string& pathOrName);
    [[nodiscard]] std::string textAt(const std::string& pathOrName) const;
    [[nodiscard]] bool shown(const std::string& pathOrName) const;
    /// Feeds a backend reply through the dispatcher.
    void reply(const std::string& en, const platform::Json& data) {
        receiver_->ReceiveData(platform::Json{{"en", en}, {"data", data}});
    }
    /// The requests sent with code `en`.
    [[nodiscard]] std::vector<platform::Json> sent(const std::string& en) const;
    /// A seat entry as the backend writes it.
    static platform::Json seat(const std::string& uid, const std::string& name, double chips,
                               const std::string& image = "");

    engine::SceneLoader loader_;
    game::ServerSettings savedSettings_;
    game::TabrixController* table_ = nullptr;
    game::TabrixRoomManager* room_ = nullptr;
    game::Preloader* preloader_ = nullptr;
    RecordingLoader* bundles_ = nullptr;
};

} // namespace lobbytest
