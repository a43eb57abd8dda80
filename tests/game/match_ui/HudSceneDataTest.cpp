// The match screen's seats and messages as the scene generator's module lays them out, loaded
// through the scene loader and driven headless.
#include "engine/app/Application.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/lobby/AudioManager.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/PlayingUI.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

// The scene is generated afresh for each test by running the module under Node, so a change to the
// generator shows here without a stored scene to update. The tests then use the loaded objects as
// they are, with no wiring by hand.
class HudSceneData : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping leaves SetUp before a directory is named. TearDown still runs after a skip and
        // relies on the empty path to know there is nothing to remove.
        if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
        dir_ = fs::temp_directory_path() /
               ("tabrix-hud-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir_);
        // The shot controls' module leaves a stand-in "PlayingUI" at the root; the module adopts it.
        const fs::path script = dir_ / "make.mjs";
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before Node reads it. The import goes through a file URL because Node's
        // import takes an absolute path reliably only in that form. The output path is argument 2,
        // after the Node binary and the script.
        std::ofstream(script) << "import { pathToFileURL } from 'node:url';\n"
                                 "import { writeFileSync } from 'node:fs';\n"
                                 "const m = await import(pathToFileURL('" TABRIX_SOURCE_DIR
                                 "/assets/tools/pool-scene-hud.mjs').href);\n"
                                 "const scene = { name: 'Pool', objects: [{ name: 'PlayingUI', components: "
                                 "[{ type: 'PlayingUI' }] }] };\n"
                                 "m.default(scene);\n"
                                 "writeFileSync(process.argv[2], JSON.stringify(scene));\n";
        const fs::path file = dir_ / "Pool.json";
        const std::string cmd = "node " + script.string() + " " + file.string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

        // Registration comes before loading, because the loader turns the type names in the JSON
        // into components through the registry.
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        auto result = engine::SceneLoader::buildFile(file, "Pool", nullptr);
        ASSERT_TRUE(result.errors.empty()) << result.errors.front();
        ASSERT_NE(result.scene, nullptr);
        app_.scenes().activate(std::move(result.scene));
        // The scene has been moved into the application by now, so the pointer is fetched back
        // from there. It doesn't own the scene.
        scene_ = app_.scenes().activeScene();
        // One frame lets the components do their first-frame work before a test looks at them.
        app_.advance(kFrame);
    }
    void TearDown() override {
        // With an error code the removal reports trouble without throwing, so a leftover directory
        // can't fail a test that passed.
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    GameObject* find(const char* name) const { return scene_->find(name); }

    engine::Application app_;
    engine::Scene* scene_ = nullptr;
    fs::path dir_;
};

TEST_F(HudSceneData, SeatsSitUnderTheHeaderWithRingsAndNames) {
    ASSERT_NE(game::UserController::Inst, nullptr);
    const auto& list = game::UserController::Inst->UserList;
    ASSERT_EQ(list.size(), 2u);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        ASSERT_NE(list[i], nullptr);
        EXPECT_EQ(list[i]->gameObject().name(), i == 0 ? "User" : "Opponent");
        EXPECT_EQ(list[i]->gameObject().parent()->name(), "Header");
        EXPECT_EQ(list[i]->userId, i);
        ASSERT_NE(list[i]->Timer, nullptr);
        EXPECT_EQ(list[i]->Timer->type, engine::Image::Type::Filled);
        EXPECT_EQ(list[i]->Timer->fillAmount(), 0.0f);
        ASSERT_NE(list[i]->UserName_Text, nullptr);
    }
    GameObject* playing = find("PlayingUI");
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->child(0)->name(), "Header");
    EXPECT_NE(playing->getComponent<game::PlayingUI>(), nullptr) << "the stand-in keeps its component";
    ASSERT_NE(find("AudioController"), nullptr);
    EXPECT_EQ(find("AudioController")->getComponents<engine::AudioSource>().size(), 4u);

    // The ring was empty above and is half full after 15 seconds, so a full turn lasts 30. The
    // tolerance of 0.01 stands for 0.3 seconds, or 18 frames, which absorbs the rounding of the
    // frame steps.
    game::UserController::Inst->PassTurn(1);
    app_.runFor(15.0, kFrame);
    EXPECT_NEAR(list[1]->Timer->fillAmount(), 0.5f, 0.01f);
}

TEST_F(HudSceneData, MessagesFindTheirObjectsAndTheFooterDoesNotCreep) {
    auto* p = game::PlayingInstructionController::Inst;
    ASSERT_NE(p, nullptr);
    // The pointers are checked together first, since the rest of the test follows several of them
    // without asking again.
    for (GameObject* g :
         {p->FooterInstruction_Bg, p->BallDeciderInstruction, p->FooterInstruction, p->TimesUpInstruction,
          p->FooterDisconnectInstruction, p->FooterDisconnectionInstruction_Bg, p->InstructionX,
          p->DisconnectionInstructionX})
        ASSERT_NE(g, nullptr);
    EXPECT_EQ(p->FooterInstruction->transform().localScale(), engine::Vector3::zero())
        << "hidden until a message";
    // A screen without this controller counts as a practice table, so it is added before the first
    // message is shown.
    scene_->createObject("TabrixController")->addComponent<game::TabrixController>();

    auto* footer = p->FooterInstruction->getComponent<engine::RectTransform>();
    // The height is read once, before any message, and each message is compared with that same
    // start. An offset added per message would therefore show up instead of being taken as the new
    // normal. The texts differ in length, so the centre at 640 must hold for different widths.
    const float y0 = footer->anchoredPosition().y;
    for (const char* msg : {"No balls hit the rail.", "You Pot the CueBall", "Opponent is Breaking!"}) {
        p->ShowInstructionOnFooter(msg);
        EXPECT_FLOAT_EQ(footer->anchoredPosition().y, y0) << msg;
        EXPECT_FLOAT_EQ(p->FooterInstruction->transform().position().x, 640.0f) << "centred: " << msg;
    }
    p->ShowDisconectionInstructionOnFooter("Opponent is Reconnecting..");
    EXPECT_FLOAT_EQ(
        p->FooterDisconnectInstruction->getComponent<engine::RectTransform>()->anchoredPosition().y, 18.0f);
    // World y grows upwards, so the smaller value puts the connection line beneath the footer line
    // and both can be read together.
    EXPECT_LT(p->FooterDisconnectInstruction->transform().position().y,
              p->FooterInstruction->transform().position().y);

    // The sprite name is the group's name with "_msg" appended, here "stripes" to "stripes_msg".
    p->ShowBallDecision("stripes");
    EXPECT_EQ(p->BallDeciderInstruction->getComponent<engine::Image>()->spriteName(), "stripes_msg");
}

} // namespace
