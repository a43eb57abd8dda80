#ifdef TABRIX_DESKTOP_TESTS
// Pixels of the lobby settings screen, drawn offscreen at two window sizes: the panel inside the
// frame, each switch pair showing its state in colour, the volume bar filled up to its step.
#include "apps/desktop/Painter.h"
#include "apps/desktop/RenderSurface.h"
#include "apps/desktop/SceneRenderer.h"
#include "apps/desktop/TextCache.h"
#include "apps/desktop/Theme.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/Settings.h"
#include "platform/prefs/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using engine::Vector2;

struct Rgba {
    int r = 0, g = 0, b = 0;
};

bool near(Rgba p, engine::Color c, int tol = 20) {
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::abs(p.r - ch(c.r)) <= tol && std::abs(p.g - ch(c.g)) <= tol && std::abs(p.b - ch(c.b)) <= tol;
}

class SettingsFrame : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tabrix-settings-frame-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        const std::string cmd = std::string("node '") + TABRIX_ASSETS_DIR +
                                "/../tests/game/lobby/build-settings-test-scene.mjs' '" + (dir_ / "assets").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "the test scene could not be generated";
        platform::SettingsStore::openDefault(dir_ / "settings.json");
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        std::tie(w_, h_) = GetParam();
        app_.input().setScreenSize(static_cast<float>(w_), static_cast<float>(h_));
        audio_ = app_.scenes().persistentScene().createObject("Managers")->addComponent<game::AudioManager>();
        loader_ = std::make_unique<engine::SceneLoader>(dir_ / "assets");
        loader_->install(app_.scenes());
        ASSERT_TRUE(app_.scenes().loadSceneNow("SettingsTest"));
        app_.advance(0);
        std::string error;
        ASSERT_TRUE(theme_.load(desktop::Theme::defaultPath(), error)) << error;
        surface_ = desktop::RenderSurface::offscreen(w_, h_, error);
        ASSERT_TRUE(surface_) << error;
        text_ = std::make_unique<desktop::TextCache>(surface_->renderer(), theme_.fonts());
        painter_ = std::make_unique<desktop::Painter>(surface_->renderer(), *text_);
        renderer_ = std::make_unique<desktop::SceneRenderer>(theme_);
    }
    void TearDown() override {
        engine::AssetBundle::setCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }

    void render() {
        renderer_->draw(*painter_, app_.scenes());
        painter_->endFrame();
        std::string error;
        ASSERT_TRUE(surface_->readPixels(pixels_, frameW_, frameH_, error)) << error;
    }
    [[nodiscard]] Rgba at(Vector2 px) const {
        const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
        if (x < 0 || y < 0 || x >= frameW_ || y >= frameH_) return {};
        const auto* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frameW_) +
                                  static_cast<std::size_t>(x)) *
                                 4];
        return {p[0], p[1], p[2]};
    }
    /// The frame rectangle (y down) of a UI object: top-left corner and bottom-right corner.
    [[nodiscard]] std::pair<Vector2, Vector2> box(engine::GameObject& g) const {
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
        return {a.x + 6, (a.y + b.y) * 0.5f};
    }
    [[nodiscard]] engine::GameObject& object(const std::string& parent, const std::string& child = {}) const {
        engine::GameObject* g = app_.find(parent);
        if (g && !child.empty()) g = g->findChild(child);
        if (!g) throw std::runtime_error("no " + parent + "/" + child);
        return *g;
    }
    [[nodiscard]] engine::Color sprite(const char* name) const { return theme_.sprite(name)->color; }

    std::filesystem::path dir_;
    int w_ = 0, h_ = 0;
    engine::Application app_;
    std::unique_ptr<engine::SceneLoader> loader_;
    game::AudioManager* audio_ = nullptr;
    desktop::Theme theme_;
    std::unique_ptr<desktop::RenderSurface> surface_;
    std::unique_ptr<desktop::TextCache> text_;
    std::unique_ptr<desktop::Painter> painter_;
    std::unique_ptr<desktop::SceneRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    int frameW_ = 0, frameH_ = 0;
};

TEST_P(SettingsFrame, TheOpenScreenShowsEachSwitchAndTheVolumeInsideTheWindow) {
    auto& store = platform::SettingsStore::instance();
    store.setString("SoundOn", "True");
    store.setString("MusicOn", "False");
    store.setString("VibrationOn", "True");
    audio_->SetSound();
    audio_->Volume = 1;
    // The stand-in scene's feedback fields are not part of the lobby.
    object("FeedBack_Bg").transform().setLocalScale(engine::Vector3::zero());
    game::Settings::Inst->OpenSettingsScreen();
    for (int i = 0; i < 30; ++i)
        app_.advance(1.0f / 60.0f);
    render();

    const auto [tl, br] = box(object("Settings", "Popup"));
    EXPECT_GE(tl.x, 0);
    EXPECT_GE(tl.y, 0);
    EXPECT_LE(br.x, static_cast<float>(w_));
    EXPECT_LE(br.y, static_cast<float>(h_));
    EXPECT_TRUE(near(at(tl + Vector2{12, 40}), sprite("PopupBg"))) << "the panel is drawn";

    struct Pair {
        const char* group;
        bool on;
    };
    for (const Pair p : {Pair{"SoundBtns", true}, Pair{"MusicBtns", false}, Pair{"Vibrationbtns", true}}) {
        SCOPED_TRACE(p.group);
        EXPECT_TRUE(near(at(edgeOf(object(p.group, "Btn_ON"))), sprite(p.on ? "on_selected" : "on_unselected")));
        EXPECT_TRUE(near(at(edgeOf(object(p.group, "Btn_Off"))), sprite(p.on ? "off_unselected" : "off_selected")));
    }
    engine::GameObject& bar = object("MusicBar_Bg");
    for (std::size_t i = 0; i < bar.childCount(); ++i)
        EXPECT_TRUE(near(at(middleOf(*bar.child(i))), sprite(i <= 1 ? "fill_seekbar" : "unfill_seekbar"))) << i;

    std::string error;
    const auto file = std::filesystem::temp_directory_path() /
                      ("tabrix-settings-" + std::to_string(w_) + "x" + std::to_string(h_) + ".png");
    if (surface_->savePng(file.string(), error)) std::printf("the settings screen: %s\n", file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingsFrame,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
#endif
