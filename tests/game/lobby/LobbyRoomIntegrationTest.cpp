// The lobby against the dev services after a real login: the header shows the backend's account,
// the game button asks the dev backend for its tiers over the real socket, its reply fills the
// dashboard, a tier button opens that tier's room on the dev room service, and the backend's seat
// opens the matchmaking pop-up with the player alone, searching.
#include "game/multiplayer/RoomTestRig.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/account/GS.h"
#include "game/account/Preloader.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/json/FloatText.h"
#include "platform/net/RoomInfo.h"

#include <gtest/gtest.h>

namespace roomtest {
namespace {

using namespace std::chrono_literals;

TEST(LobbyRoomIntegration, AfterLoginTheTiersComeFromTheBackendAndATierSeatsThePlayerInMatchmaking) {
    RoomTestRig rig;
    ASSERT_TRUE(rig.ready()) << rig.error();
    auto app = std::make_unique<engine::Application>();
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    engine::SceneLoader loader;
    loader.install(app->scenes());
    rig.addManagers(*app);
    rig.managers->addComponent<game::SocketEventReceiver>();
    auto* preloader = rig.managers->addComponent<game::Preloader>();
    rig.table->CurrentGameType.clear();
    rig.table->PoolTableType.clear();
    rig.table->CurrentPlaingBootValue = 0;

    // A mobile login; its reply connects the room manager with the account's ticket.
    ASSERT_TRUE(rig.devPost("/debug/config", {{"otp", "424242"}}));
    ASSERT_TRUE(rig.connectBackend()) << rig.log.text();
    auto* requests = game::SocketEventManager::Inst;
    rig.socket->SendData(requests->SendLogin("", "", "9876501234", "+91"));
    rig.socket->SendData(requests->SendLoginOTP("424242", "9876501234", "+91"));
    ASSERT_TRUE(rig.pump([&] { return rig.room->IsInLobby(); }, 8000ms)) << rig.log.text();
    const game::UserData me = rig.gs->_userData;
    ASSERT_FALSE(me.Id.empty());

    ASSERT_TRUE(app->scenes().loadSceneNow("GameSelection"));
    app->advance(0.02f);

    auto find = [&](const char* name) {
        engine::GameObject* g = app->scenes().activeScene()->find(name);
        if (!g) throw std::runtime_error(std::string("no ") + name);
        return g;
    };
    auto text = [&](engine::GameObject* g) { return g->getComponent<engine::Text>()->text(); };
    EXPECT_EQ(text(find("Txt_PlayerName")), me.Name);
    EXPECT_EQ(text(find("Txt_Chips")), platform::FloatText::general(me.Chips));

    find("Btn_NineBallPool")->getComponent<engine::Button>()->click();
    ASSERT_TRUE(rig.pump([&] { return find("GameOptionScreen")->activeSelf(); })) << rig.log.text();
    EXPECT_EQ(rig.table->CurrentGameType, "9ballpool");
    EXPECT_EQ(rig.table->_tabrixSelectionType, game::TabrixSelectionType::NineBallPool);
    engine::GameObject* fee = find("Silver")->findChild("PrizeDetails/Txt_EntryFees_Row/Txt_EntryFees");
    ASSERT_NE(fee, nullptr);
    EXPECT_EQ(fee->getComponent<engine::Text>()->text(), "250");

    find("Silver")->getComponent<engine::Button>()->click();
    EXPECT_EQ(preloader->preLoaderText(), "Loading...");
    ASSERT_TRUE(rig.pump([&] { return rig.room->currentRoom() != nullptr; })) << rig.log.text();
    const platform::RoomInfo& info = *rig.room->currentRoom();
    EXPECT_EQ(*info.property("leveltype")->as<std::string>(), "Silver");
    EXPECT_EQ(*info.property("bootvalue")->as<double>(), 250.0);
    EXPECT_EQ(*info.property("pooltype")->as<std::string>(), "9ballpool");

    // The backend seats the player: the pop-up opens, alone, searching, with the close button.
    engine::GameObject* screen = find("MatchMakingScreen");
    ASSERT_TRUE(rig.pump([&] { return screen->transform().localScale() == engine::Vector3::one(); }, 8000ms))
        << rig.log.text();
    EXPECT_EQ(text(find("Txt_UserName")), me.Name);
    EXPECT_EQ(text(find("Txt_OponentName")), "");
    EXPECT_EQ(find("Btn_MatchMakingClose")->transform().localScale(), engine::Vector3::one());
    EXPECT_TRUE(rig.table->isUserAlowed);

    rig.room->LeaveCurrentRoom();
    rig.releasePeer();
    app.reset();
    engine::AssetBundle::setCurrent(nullptr);
}

} // namespace
} // namespace roomtest
