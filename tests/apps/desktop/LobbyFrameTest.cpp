/*
 * Takes one loaded lobby scene through its states in a fixed order and checks geometry and a few
 * sampled colours in each. The fixture seeds a signed-in player, then the test feeds server-style
 * JSON straight into the game's handlers and steps the clock by hand. Each draw call lays the
 * scene out for a size, renders it on a fresh surface and leaves the pixels and frame size behind
 * for the checks that follow. Every stage builds on the scene state the one before it left, so the
 * stages cannot be reordered freely.
 */
#ifdef TABRIX_DESKTOP_TESTS
// Pixels of the lobby: the game selection, the dashboard with a tier list and the matchmaking
// pop-up with both seats, drawn offscreen at 1280x720, 800x600 and 2560x1080 (16:9, 4:3, 21:9),
// one scene resized between them as a window is, each screen inside the window and every button
// labelled; each frame goes to a PNG.
#include "FrontEndFixture.h"
#include "ScreenFit.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/account/GS.h"
#include "game/multiplayer/MatchMacking.h"
#include "game/multiplayer/TabrixController.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace fetest {
namespace {

// Keeps the application and scene for the whole test but no surface, since each draw makes one of
// the size it is asked for.
class LobbyFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        std::string error;
        ASSERT_TRUE(theme_.load(desktop::Theme::defaultPath(), error)) << error;
        // The managers and the player's data are put in the persistent scene before the lobby
        // loads, so they are already there when its components run their first frame. The object
        // owns both components; the fixture only keeps plain pointers to them.
        engine::GameObject* m = app_.scenes().persistentScene().createObject("Managers");
        gs_ = m->addComponent<game::GS>();
        table_ = m->addComponent<game::TabrixController>();
        gs_->_userData.Id = "u-ann";
        gs_->_userData.Name = "Annapurna Subramaniam";
        gs_->_userData.Chips = 1234567;
        loader_.install(app_.scenes());
        ASSERT_TRUE(app_.scenes().loadSceneNow("GameSelection"));
        app_.advance(1.0f / 60.0f);
    }
    // The current bundle is shared by the whole process, so it is cleared here, while the loader
    // and the application still exist, and does not carry over into the next test.
    void TearDown() override { engine::AssetBundle::setCurrent(nullptr); }

    /// Draws the scene at w x h, writes it to a PNG named after `what`, and keeps the pixels.
    void draw(int w, int h, const std::string& what) {
        std::string error;
        app_.input().setScreenSize(w, h);
        app_.advance(0); // the screens lay themselves out for the new size
        // Surface, text cache and painter are locals and go in reverse order of declaration, so
        // the renderer that the last two use outlives them.
        auto surface = desktop::RenderSurface::offscreen(w, h, error);
        ASSERT_TRUE(surface) << error;
        desktop::TextCache text(surface->renderer(), theme_.fonts());
        desktop::Painter painter(surface->renderer(), text);
        desktop::SceneRenderer renderer(theme_);
        renderer.draw(painter, app_.scenes());
        painter.endFrame();
        // No text shown runs past its own box.
        for (const char* root : {"LobbyCanvas", "PopupCanvas", "MatchMakingCanvas", "LobbyPopupCanvas"})
            EXPECT_EQ(overflowingTexts(node(root), painter, static_cast<float>(h)),
                      std::vector<std::string>{})
                << what << " " << root;
        // This sets the pixels and the frame size together. The at and expectInside helpers read
        // them, so they speak of the latest draw and need one before them.
        ASSERT_TRUE(surface->readPixels(px_, w_, h_, error)) << error;
        const auto file =
            std::filesystem::temp_directory_path() /
            ("tabrix-lobby-" + what + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        // The picture is only an aid for looking at the result: when it cannot be saved, no path
        // is printed and the test does not fail.
        if (surface->savePng(file.string(), error)) std::printf("%s: %s\n", what.c_str(), file.c_str());
    }
    // Rows run from the top and a pixel takes four bytes, so (640, 8) on a 1280-wide frame starts
    // at byte (8 * 1280 + 640) * 4 = 43520. There is no range check; x and y must lie inside the
    // frame.
    [[nodiscard]] Rgba at(int x, int y) const {
        const std::uint8_t* p =
            &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) *
                 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Expected colours come from the theme, so a change of palette needs no change here. The
    // sprite name must exist in the theme, as the result is used unchecked.
    [[nodiscard]] engine::Color look(const char* sprite) const { return theme_.sprite(sprite)->color; }
    // Searches the active scene only, so the managers in the persistent scene are not found this
    // way.
    [[nodiscard]] engine::GameObject& node(const std::string& path) {
        engine::GameObject* g = app_.scenes().activeScene()->findPath(path);
        if (!g) throw std::runtime_error("the lobby has no \"" + path + "\"");
        return *g;
    }
    /// Each of `paths` lies inside the last frame drawn.
    void expectInside(std::initializer_list<std::string> paths) {
        for (const std::string& p : paths) {
            const ScreenBox b = screenBox(node(p), static_cast<float>(h_));
            EXPECT_TRUE(b.inside(static_cast<float>(w_), static_cast<float>(h_))) << p << " " << b.str();
        }
    }

    engine::Application app_;
    engine::SceneLoader loader_;
    desktop::Theme theme_;
    game::GS* gs_ = nullptr;
    game::TabrixController* table_ = nullptr;
    std::vector<std::uint8_t> px_;
    int w_ = 0, h_ = 0;
};

TEST_F(LobbyFrame, TheLobbyTheDashboardAndTheMatchmakingPopUpAtThreeWindowShapes) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 720}, {800, 600}, {2560, 1080}};
    const std::string header = "LobbyCanvas/GameSelectionScreen/Header/";
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        draw(s.w, s.h, "selection");
        // The header band across the top, clear of its texts at the middle.
        EXPECT_TRUE(near(at(s.w / 2, 8), look("LobbyHeaderBg"), 20)) << describe(at(s.w / 2, 8));
        // Twenty rows above the bottom edge, row 700 of 720, where the plain background is
        // expected to show.
        EXPECT_TRUE(near(at(s.w / 2, s.h - 20), look("LobbyBg"), 20)) << describe(at(s.w / 2, s.h - 20));
        expectInside({header + "UserProfile_Header", header + "Txt_PlayerName", header + "Chips_Bg",
                      header + "Btn_Settings", header + "Btn_LogOut",
                      "LobbyCanvas/GameSelectionScreen/Btn_EightBallPool",
                      "LobbyCanvas/GameSelectionScreen/Btn_NineBallPool",
                      "LobbyCanvas/GameSelectionScreen/Btn_FooterBack"});
    }
    // The daily bonus over it.
    node("PopupCanvas/DailyBonusScreen").transform().setLocalScale(engine::Vector3::one());
    // A scale of one shows the pop-up and zero hides it again, which stands in for the game
    // opening it.
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        draw(s.w, s.h, "daily-bonus");
        expectInside({"PopupCanvas/DailyBonusScreen/DailyBonus_Bg"});
        const ScreenBox b =
            screenBox(node("PopupCanvas/DailyBonusScreen/DailyBonus_Bg"), static_cast<float>(s.h));
        // The panel is 340 units tall at layout scale 1; the 1.5 pixels leave room for rounding at
        // the other scales.
        EXPECT_NEAR(b.y1 - b.y0, 340 * layoutScale(s.w, s.h), 1.5f) << "the pop-up scales with the window";
    }
    // Hidden again so that it does not cover the dashboard in the frames that follow.
    node("PopupCanvas/DailyBonusScreen").transform().setLocalScale(engine::Vector3::zero());

    // Thirteen tiers with the same prize and fee, enough to fill the list. The checks below take
    // Bronze and Chitah, the first and last names, and God and Antelope, the eighth and ninth.
    platform::Json tiers = platform::Json::array();
    for (const char* level : {"bronze", "silver", "golden", "crown", "ruby", "diamond", "2x_diamond", "god",
                              "antelope", "rabbit", "falcon", "sailfish", "chitah"})
        tiers.push_back({{"leveltype", level}, {"prize", 180000}, {"fee", 100000}});
    table_->OnReceiveBootValueForEightBallPool(
        platform::Json{{"en", "BVL"}, {"data", {{"category", tiers}}}});
    // One frame passes between the message and the first drawing, so the components get an update
    // with the new data.
    app_.advance(1.0f / 60.0f);
    const std::string dash = "LobbyCanvas/GameOptionScreen/EightBallPoolDashboard/";
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        draw(s.w, s.h, "dashboard");
        expectInside({dash + "Txt_ChooseTable", dash + "Bronze", dash + "God", dash + "Antelope",
                      dash + "Chitah", dash + "Btn_Back_EightballPool", dash + "Btn_Practice",
                      dash + "Btn_AddChips"});
    }

    ASSERT_NE(game::MatchMacking::Inst, nullptr);
    game::PoolUsersData me;
    // The same id as the signed-in player's above, so this seat is the local player and the other
    // one in the table message is the opponent.
    me.UserId = "u-ann";
    me.UserName = "Annapurna Subramaniam";
    me.UserChips = 1234567;
    game::MatchMacking::Inst->ShowPlayerOnMatchMackingScreen(me);
    // 60 * 31 = 1860 steps of 1/60 s make 31 s of game time, passed in ordinary frames and not in
    // one jump.
    for (int i = 0; i < 60 * 31; ++i) // alone past the hint
        app_.advance(1.0f / 60.0f);
    draw(1280, 720, "searching");
    // A point 100 pixels below the centre, (640, 460) here, where the panel's own background is
    // expected and not its contents.
    EXPECT_TRUE(near(at(1280 / 2, 720 / 2 + 100), look("PopupBg"), 20))
        << describe(at(1280 / 2, 720 / 2 + 100));
    // Completes the table with seats 0 and 1, as a server message would, which starts the wait for
    // the reveal.
    game::MatchMacking::Inst->OnMatchPlayerFind(platform::Json{
        {"tbid", "t-1"},
        {"pi", platform::Json::array(
                   {{{"name", me.UserName}, {"uid", "u-ann"}, {"image", ""}, {"chips", 1234567}, {"si", 0}},
                    {{"name", "Ravi"}, {"uid", "u-ravi"}, {"image", ""}, {"chips", 4900}, {"si", 1}}})}});
    // 130 frames are about 2.17 s, ten frames more than the 120 that make up the 2 s, so the
    // reveal does not hang on rounding of the clock.
    for (int i = 0; i < 130; ++i) // the opponent is revealed 2 s after the table is complete
        app_.advance(1.0f / 60.0f);
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        draw(s.w, s.h, "matchmaking");
        EXPECT_TRUE(near(at(s.w / 2, s.h / 2 + 100), look("PopupBg"), 20))
            << describe(at(s.w / 2, s.h / 2 + 100));
        expectInside({"MatchMakingCanvas/MatchMakingScreen/MatchMaking_Bg"});
    }
    // No button of the lobby's screens is left without words; the profile picture is a picture.
    for (const char* root : {"LobbyCanvas", "PopupCanvas", "MatchMakingCanvas", "LobbyPopupCanvas"})
        EXPECT_EQ(unlabelledButtons(node(root), {"UserProfile_Header", "MusicBar_Bg"}),
                  std::vector<std::string>{})
            << root;
}

} // namespace
} // namespace fetest
#endif
