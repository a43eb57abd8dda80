/*
 * Draws the lobby's popups offscreen and checks both geometry and colour. SetUp generates a scene
 * with a script, loads it over the base fixture's application and rebuilds the drawing objects at
 * the size given by the test parameter. A test then opens a screen through its game class,
 * advances the application, calls renderFitting and samples pixels where box and its helpers say a
 * part lies. Expected colours come from the theme, so a changed theme colour needs no edit here.
 * The order matters: pixels sampled before a new render still show the previous frame.
 */
#ifdef TABRIX_DESKTOP_TESTS
// Pixels of the lobby's own screens, drawn offscreen at three window shapes: the settings panel inside
// the frame, each switch pair showing its state in colour, the volume bar filled up to its step; the
// cue list and the message box inside the frame too.
#include "FrontEndFixture.h"
#include "ScreenFit.h"

#include "engine/assets/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/Cues.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/Settings.h"
#include "platform/prefs/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fetest {
namespace {

using engine::Vector2;

/// The front end's fixture switched to a window of the test's size and to the lobby test scene
/// generated from the settings module.
class SettingsFrame : public FrontEndFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // The base SetUp comes first because the rest reuses its application and theme. Later steps
    // replace its scene and its surface.
    void SetUp() override {
        FrontEndFixture::SetUp();
        // The process id keeps test processes running side by side out of each other's files.
        // Tests in one process share the folder, so it is emptied before use.
        dir_ = std::filesystem::temp_directory_path() / ("tabrix-settings-frame-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        // The single quotes keep paths with spaces together in the shell. The script needs node on
        // the search path; without it the command returns non-zero and the test stops here.
        const std::string cmd = std::string("node '") + TABRIX_ASSETS_DIR +
                                "/../tests/game/lobby/build-settings-test-scene.mjs' '" +
                                (dir_ / "assets").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "the test scene could not be generated";
        platform::SettingsStore::openDefault(dir_ / "settings.json");
        std::tie(w_, h_) = GetParam();
        app_.input().setScreenSize(static_cast<float>(w_), static_cast<float>(h_));
        // Created in the persistent scene so that audio_ stays valid when SettingsTest is loaded
        // below.
        audio_ = app_.scenes().persistentScene().createObject("Managers")->addComponent<game::AudioManager>();
        lobby_ = std::make_unique<engine::SceneLoader>(dir_ / "assets");
        lobby_->install(app_.scenes());
        ASSERT_TRUE(app_.scenes().loadSceneNow("SettingsTest"));
        app_.advance(0);
        std::string error;
        // Released from the top down: the painter uses the text cache, and both use the renderer
        // of the surface that is about to be replaced.
        painter_.reset();
        text_.reset();
        surface_ = desktop::RenderSurface::offscreen(w_, h_, error);
        ASSERT_TRUE(surface_) << error;
        text_ = std::make_unique<desktop::TextCache>(surface_->renderer(), theme_.fonts());
        painter_ = std::make_unique<desktop::Painter>(surface_->renderer(), *text_);
    }
    void TearDown() override {
        // The base fixture shuts down before the files its scene was loaded from are deleted.
        FrontEndFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    /// The frame rectangle (y down) of a UI object: top-left corner and bottom-right corner.
    [[nodiscard]] std::pair<Vector2, Vector2> box(engine::GameObject& g) const {
        // Corner 1 is the top left and corner 3 the bottom right. Screen y counts from the bottom,
        // so it is turned over: on a window 720 high, 700 becomes 20.
        const auto c = g.getComponent<engine::RectTransform>()->worldCorners();
        const Vector2 tl = engine::RectTransform::worldToScreenPoint(nullptr, c[1]);
        const Vector2 br = engine::RectTransform::worldToScreenPoint(nullptr, c[3]);
        return {{tl.x, static_cast<float>(h_) - tl.y}, {br.x, static_cast<float>(h_) - br.y}};
    }
    [[nodiscard]] Vector2 middleOf(engine::GameObject& g) const {
        const auto [a, b] = box(g);
        return (a + b) * 0.5f;
    }
    /// A point inside a button, clear of its label.
    [[nodiscard]] Vector2 edgeOf(engine::GameObject& g) const {
        const auto [a, b] = box(g);
        // The 6 pixels are not scaled with the window, so a button must stay wider than that even
        // at 800x600.
        return {a.x + 6, (a.y + b.y) * 0.5f};
    }
    [[nodiscard]] engine::GameObject& child(const std::string& parent, const std::string& name) const {
        engine::GameObject* g = object(parent).findChild(name);
        // Throwing lets the helper return a reference, and the test fails with the missing path in
        // the message.
        if (!g) throw std::runtime_error("no " + parent + "/" + name);
        return *g;
    }
    // The name must exist in the theme, as the result of the lookup is dereferenced unchecked.
    [[nodiscard]] engine::Color sprite(const char* name) const { return theme_.sprite(name)->color; }
    /// Draws the frame; no text shown on the lobby's screens runs past its own box.
    void renderFitting() {
        render();
        for (const char* root : {"LobbyPopupCanvas", "ErrorCanvas"})
            EXPECT_EQ(overflowingTexts(object(root), *painter_, static_cast<float>(h_)),
                      std::vector<std::string>{})
                << root;
    }

    std::filesystem::path dir_;
    int w_ = 0, h_ = 0;
    std::unique_ptr<engine::SceneLoader> lobby_;
    game::AudioManager* audio_ = nullptr;
};

TEST_P(SettingsFrame, TheOpenScreenShowsEachSwitchAndTheVolumeInsideTheWindow) {
    auto& store = platform::SettingsStore::instance();
    // The switches are stored as the words "True" and "False". Music differs from the other two,
    // so a mix-up between the pairs would show.
    store.setString("SoundOn", "True");
    store.setString("MusicOn", "False");
    store.setString("VibrationOn", "True");
    audio_->SetSound();
    audio_->Volume = 1;
    // The stand-in scene's feedback fields are not part of the lobby.
    object("FeedBack_Bg").transform().setLocalScale(engine::Vector3::zero());
    game::Settings::Inst->OpenSettingsScreen();
    // Half a second of game time, 30 frames of 1/60 s, passes before the screen is judged.
    for (int i = 0; i < 30; ++i)
        app_.advance(1.0f / 60.0f);
    renderFitting();

    const auto [tl, br] = box(child("Settings", "Popup"));
    EXPECT_GE(tl.x, 0);
    EXPECT_GE(tl.y, 0);
    EXPECT_LE(br.x, static_cast<float>(w_));
    EXPECT_LE(br.y, static_cast<float>(h_));
    // The smaller of the two window ratios decides: 420 pixels at 1280x720, 420 * 0.625 = 262.5 at
    // 800x600 and 420 * 1.5 = 630 at 2560x1080.
    EXPECT_NEAR(br.y - tl.y, 420 * layoutScale(w_, h_), 1.5f) << "the panel scales with the window";
    EXPECT_TRUE(near(at(tl + Vector2{12, 40}), sprite("PopupBg"), 20)) << "the panel is drawn";
    EXPECT_EQ(unlabelledButtons(object("Settings"), {"MusicBar_Bg"}), std::vector<std::string>{})
        << "every switch and the close button carry words; the volume bar has its label beside it";

    struct Pair {
        const char* group;
        bool on;
    };
    // Has to agree with the values stored at the top of the test. Both buttons of a pair are
    // checked, because turning one on must also show the other as unselected.
    for (const Pair p : {Pair{"SoundBtns", true}, Pair{"MusicBtns", false}, Pair{"Vibrationbtns", true}}) {
        SCOPED_TRACE(p.group);
        EXPECT_TRUE(
            near(at(edgeOf(child(p.group, "Btn_ON"))), sprite(p.on ? "on_selected" : "on_unselected"), 20));
        EXPECT_TRUE(near(at(edgeOf(child(p.group, "Btn_Off"))),
                         sprite(p.on ? "off_unselected" : "off_selected"), 20));
    }
    engine::GameObject& bar = object("MusicBar_Bg");
    // Volume 1 fills the steps with index 0 and 1; the remaining ones stay unfilled.
    for (std::size_t i = 0; i < bar.childCount(); ++i)
        EXPECT_TRUE(near(at(middleOf(*bar.child(i))), sprite(i <= 1 ? "fill_seekbar" : "unfill_seekbar"), 20))
            << i;

    std::string error;
    const auto file = std::filesystem::temp_directory_path() /
                      ("tabrix-settings-" + std::to_string(w_) + "x" + std::to_string(h_) + ".png");
    // The picture is there for people to look at; failing to save it does not fail the test.
    if (surface_->savePng(file.string(), error)) std::printf("the settings screen: %s\n", file.c_str());
}

TEST_P(SettingsFrame, TheCueListAndTheMessageBoxFitTheWindowOverTheLobby) {
    object("FeedBack_Bg").transform().setLocalScale(engine::Vector3::zero());
    auto save = [this](const char* what) {
        std::string error;
        const auto file =
            std::filesystem::temp_directory_path() /
            ("tabrix-" + std::string(what) + "-" + std::to_string(w_) + "x" + std::to_string(h_) + ".png");
        if (surface_->savePng(file.string(), error)) std::printf("%s: %s\n", what, file.c_str());
    };
    // Touching the window's edge still counts as inside.
    auto inside = [this](engine::GameObject& g) {
        const auto [tl, br] = box(g);
        return tl.x >= 0 && tl.y >= 0 && br.x <= static_cast<float>(w_) && br.y <= static_cast<float>(h_);
    };

    game::Cues::Inst->OpenCueScreen();
    for (int i = 0; i < 30; ++i)
        app_.advance(1.0f / 60.0f);
    renderFitting();
    EXPECT_TRUE(inside(child("Cues", "Popup")));
    EXPECT_TRUE(inside(object("Cue5"))) << "the last cue inside the window too";
    EXPECT_TRUE(near(at(edgeOf(object("Cue1"))), sprite("CueCell_Bg"), 20)) << "the first cue at the top";
    save("cues");
    // Closed before the message box opens, so that the next frame and its text check are about the
    // box.
    game::Cues::Inst->CloseCueScreen();

    // This local hides the fixture's box() for the rest of the test; the lambda inside was written
    // above it and still calls the method.
    auto& box = *game::ErrorPopUp::Inst;
    box.ShowErrorMsg("ExitGame", "Are you sure, you want to exit the game?");
    box.SetBtnPosition(2);
    app_.advance(1.0f / 60.0f);
    renderFitting();
    EXPECT_TRUE(inside(object("ErrorPopUp")));
    EXPECT_TRUE(near(at(edgeOf(object("Btn_Ok"))), sprite("BtnOk"), 20));
    EXPECT_TRUE(near(at(edgeOf(object("Btn_Cancel"))), sprite("BtnCancel"), 20));
    EXPECT_EQ(unlabelledButtons(object("ErrorPopUp")), std::vector<std::string>{});
    save("message-box");
}

// 16:9, 4:3 and 21:9.
INSTANTIATE_TEST_SUITE_P(Windows, SettingsFrame,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 600}, std::pair{2560, 1080}),
                         [](const auto& info) {
                             // The result becomes part of the test's name, where GoogleTest
                             // accepts letters, digits and underscores, hence the plain x as in
                             // 1280x720.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
} // namespace fetest
#endif
