#ifdef TABRIX_DESKTOP_TESTS
// The Pool scene on windows of every shape from 4:3 to 21:9, one window resized live: the whole
// table shows and no part of the match screen lies over it.
#include "FrontEndFixture.h"

#include "apps/desktop/SceneRenderer.h"
#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/match_ui/PlayingInstructionController.h"

#include <algorithm>

namespace fetest {
namespace {

using engine::Vector2;
using engine::Vector3;

struct Box {
    float x0, y0, x1, y1; // pixels, y down
    [[nodiscard]] bool overlaps(const Box& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    [[nodiscard]] bool inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
};

class FitFrame : public FrontEndFixture {
  protected:
    /// The window changes size: the input learns it and the frame is drawn at the new size.
    void resize(int w, int h) {
        std::string error;
        // Painter, fonts and surface go in the order they were made, the other way round.
        painter_.reset();
        text_.reset();
        surface_.reset();
        app_.input().setScreenSize(static_cast<float>(w), static_cast<float>(h));
        surface_ = desktop::RenderSurface::offscreen(w, h, error);
        ASSERT_TRUE(surface_) << error;
        text_ = std::make_unique<desktop::TextCache>(surface_->renderer(), theme_.fonts());
        painter_ = std::make_unique<desktop::Painter>(surface_->renderer(), *text_);
        app_.advance(1.0f / 60.0f);
        render();
    }
    /// Pixel box of a world box (a scaled cube seen from above).
    Box worldBox(const std::string& name) {
        const auto& t = object(name).transform();
        const Vector3 c = t.position(), s = t.lossyScale() * 0.5f;
        const Vector2 a = pixelOf({c.x - s.x, c.y, c.z + s.z}), b = pixelOf({c.x + s.x, c.y, c.z - s.z});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    /// Pixel box of a UI element.
    Box uiBox(const std::string& path) {
        engine::GameObject* g = app_.find(path);
        EXPECT_NE(g, nullptr) << path;
        auto* rt = g ? g->getComponent<engine::RectTransform>() : nullptr;
        if (!rt) return {};
        const engine::Canvas* canvas = engine::Canvas::of(*g);
        const engine::Camera* cam =
            canvas ? const_cast<engine::Canvas*>(canvas)->rootCanvas()->eventCamera() : nullptr;
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        const float h = app_.input().screenHeight();
        for (const Vector3& c : rt->worldCorners()) {
            const Vector2 s = engine::RectTransform::worldToScreenPoint(cam, c);
            b = {std::min(b.x0, s.x), std::min(b.y0, h - s.y), std::max(b.x1, s.x), std::max(b.y1, h - s.y)};
        }
        return b;
    }
};

TEST_F(FitFrame, TableAndHudFitWithoutOverlapAtEveryAspectAndAfterAResize) {
    // The match screen's parts that stay up while playing.
    const char* hud[] = {"PowerBg",
                         "StickHandle",
                         "SpinButton",
                         "StickSlider",
                         "Btn_More",
                         "Btn_Light",
                         "Btn_Chat",
                         "ChipsHolder",
                         "UserPotedBalls_Bg",
                         "OponentPotedBalls_Bg",
                         "FooterInstruction_Bg"};
    struct Size {
        int w, h;
    };
    // 4:3, 16:9, 21:9, then back to 4:3 and on to 16:10 in the same window.
    for (Size s : {Size{800, 600}, Size{1280, 720}, Size{2560, 1080}, Size{1024, 768}, Size{1680, 1050}}) {
        const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
        resize(s.w, s.h);
        // Footer lines shown again and again keep their place on a scaled canvas.
        ASSERT_NE(game::PlayingInstructionController::Inst, nullptr);
        for (int i = 0; i < 3; ++i)
            game::PlayingInstructionController::Inst->ShowPracticeInstructionOnFooter(
                "Drag On Table to Rotate Stick");
        render();
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        const Box table = worldBox("TableBaseBorder"), rail = worldBox("RailTrack");
        EXPECT_TRUE(table.inside(w, h)) << what << ": the table is cut off";
        EXPECT_TRUE(rail.inside(w, h)) << what << ": the ball rail is cut off";
        for (const char* name : hud) {
            const Box b = uiBox(name);
            EXPECT_TRUE(b.inside(w + 0.5f, h + 0.5f)) << what << ": " << name << " leaves the window";
            EXPECT_FALSE(b.overlaps(table)) << what << ": " << name << " lies over the table";
            EXPECT_FALSE(b.overlaps(rail)) << what << ": " << name << " lies over the rail";
        }
        // The layout keeps its proportions: the corner button is 44 of the 720 reference rows tall,
        // or of the 1280 reference columns where the window is narrower than 16:9.
        const float scale = std::min(w / 1280.0f, h / 720.0f);
        const Box more = uiBox("Btn_More");
        EXPECT_NEAR(more.y1 - more.y0, 44 * scale, 0.5f) << what;
        // And what is computed is what is drawn: cloth at the table's middle.
        const Vector2 mid{(table.x0 + table.x1) / 2, (table.y0 + table.y1) / 2 + (table.y1 - table.y0) / 4};
        EXPECT_GT(at(mid).g, at(mid).r + 40) << what << " " << describe(at(mid));
    }
}

TEST_F(FitFrame, APopUpDimsTheWholeWindowAndItsBlockerTakesThePointerUntilClosed) {
    engine::EventSystem events(app_);
    resize(2560, 1080);
    const Box table = worldBox("TableBaseBorder");
    const Vector2 cloth{table.x0 + 40, (table.y0 + table.y1) / 2};
    const Rgba before = at(cloth);
    ASSERT_NE(game::ErrorPopUp::Inst, nullptr);
    game::ErrorPopUp::Inst->ShowErrorMsg("Leave", "Leave the table?");
    game::ErrorPopUp::Inst->SetBtnPosition(1);
    app_.advance(1.0f / 60.0f);
    render();
    const Rgba dimmed = at(cloth);
    EXPECT_LT(dimmed.g, before.g - 30) << "the blocker dims the table too: " << describe(dimmed);
    // The menu button under the blocker is out of reach; the pop-up's own button is not.
    const Box more = uiBox("Btn_More"), ok = uiBox("Btn_Ok");
    const float h = app_.input().screenHeight();
    auto screen = [&](const Box& b) { return Vector2{(b.x0 + b.x1) / 2, h - (b.y0 + b.y1) / 2}; };
    engine::GameObject* hit = events.raycast(screen(more)).object;
    ASSERT_NE(hit, nullptr);
    bool inPopUp = false;
    for (engine::GameObject* g = hit; g; g = g->parent())
        inPopUp = inPopUp || g->name() == "ErrorPanel";
    EXPECT_TRUE(inPopUp) << "the press lands on " << hit->name();
    app_.input().pointerDown(screen(ok));
    app_.advance(1.0f / 60.0f);
    app_.input().pointerUp(screen(ok));
    app_.advance(1.0f / 60.0f);
    render();
    EXPECT_EQ(app_.find("ErrorPanel")->transform().localScale().x, 0) << "ok closes the pop-up";
    EXPECT_TRUE(near(at(cloth), {before.r / 255.0f, before.g / 255.0f, before.b / 255.0f, 1}, 6))
        << "the table shows undimmed again: " << describe(at(cloth));
    hit = events.raycast(screen(more)).object;
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name().rfind("Btn_More", 0), 0u) << hit->name();
}

} // namespace
} // namespace fetest
#endif
