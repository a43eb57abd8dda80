#ifdef TABRIX_DESKTOP_TESTS
// The end of a desktop practice game: the banner the front end puts over the table once the rules
// know the result (practice presents it with a sound only). A whole won game by the bot is played
// by ProgramTest; this one is the loss.
#include "FrontEndFixture.h"

#include "apps/desktop/PracticeSession.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"

#include "game/rules/GamePlayController.h"
#include <filesystem>

namespace fetest {
namespace {

TEST(PracticeResult, ALostGameGetsItsBannerOnScreen) {
    engine::Application app;
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    desktop::FrontEndHooks hooks = desktop::practiceHooks();
    app.input().setScreenSize(kWidth, kHeight);
    engine::SceneLoader loader;
    loader.install(app.scenes());
    desktop::Options options;
    options.seed = 5;
    hooks.prepareScene(app, options);
    ASSERT_TRUE(app.scenes().loadSceneNow("Pool"));
    std::string error;
    ASSERT_TRUE(hooks.setUpMatch(app, options, error)) << error;
    auto frame = [&] {
        hooks.beforeFrame(app);
        app.advance(1.0f / 60.0f);
    };
    for (int i = 0; i < 5; ++i)
        frame();

    // The rules' conclusion is the front end's input; the banner follows it.
    EXPECT_FALSE(hooks.matchOver());
    ASSERT_EQ(app.find("PracticeResultText"), nullptr) << "no banner while the game runs";
    game::GamePlayController::Inst->Result = game::MatchResult::Lost;
    frame();
    ASSERT_TRUE(hooks.matchOver());
    EXPECT_EQ(game::GamePlayController::Inst->Result, game::MatchResult::Lost);
    engine::GameObject* line = app.find("PracticeResultText");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getComponent<engine::Text>()->text(), "You Lost The Game.");

    // And on screen: the banner's panel over the middle of the table.
    desktop::Theme theme;
    ASSERT_TRUE(theme.load(desktop::Theme::defaultPath(), error)) << error;
    auto surface = desktop::RenderSurface::offscreen(kWidth, kHeight, error);
    ASSERT_TRUE(surface) << error;
    desktop::TextCache text(surface->renderer(), theme.fonts());
    desktop::Painter painter(surface->renderer(), text);
    desktop::SceneRenderer renderer(theme);
    renderer.draw(painter, app.scenes());
    painter.endFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(surface->readPixels(px, w, h, error)) << error;
    const std::uint8_t* mid = &px[(static_cast<std::size_t>(h / 2 + 60) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(w / 2 - 200)) *
                                  4];
    EXPECT_TRUE(near({mid[0], mid[1], mid[2], mid[3]}, theme.sprite("PopupBg")->color, 20))
        << describe({mid[0], mid[1], mid[2], mid[3]});
    const auto file = std::filesystem::temp_directory_path() / "tabrix-practice-lost.png";
    if (surface->savePng(file.string(), error)) std::printf("the lost banner: %s\n", file.c_str());
    engine::AssetBundle::setCurrent(nullptr);
}

} // namespace
} // namespace fetest
#endif
