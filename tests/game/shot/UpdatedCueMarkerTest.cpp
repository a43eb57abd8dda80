// The spin marker: follows the finger within the panel's circle; a release beyond 30 becomes the
// cue ball's travel after its first contact.
#include "ShotSceneFixture.h"

#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/match_ui/PlayingUI.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/shot/StickController.h"
#include "game/shot/UpdatedCueMarker.h"

#include <cmath>

namespace shottest {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::UpdatedCueMarker;

class SpinMarker : public ShotSceneFixture {
  protected:
    void SetUp() override {
        ShotSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        engine::Scene& scene = *app().scenes().activeScene();
        marker = find("CueMarker") ? find("CueMarker")->getComponent<UpdatedCueMarker>() : nullptr;
        if (!marker) buildPanel(scene);
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(game::PlayingUI::Inst, nullptr);
        openPanel();
    }

    /// A spin panel like the match screen's: a camera canvas facing its own camera, so its world
    /// x and y are the panel's axes.
    void buildPanel(engine::Scene& scene) {
        GameObject* camObj = scene.createObject("SpinCamera");
        camObj->transform().setPosition({0, 60, -100});
        auto* cam = camObj->addComponent<engine::Camera>();
        cam->orthographicSize = 5;
        GameObject* canvasObj = scene.createObject("SpinCanvas");
        canvasObj->addComponent<engine::RectTransform>();
        auto* canvas = canvasObj->addComponent<engine::Canvas>();
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvas->planeDistance = 10;
        canvas->updateRootRect();
        GameObject* panel = canvasObj->createChild("CueAdjuster");
        panel->addComponent<engine::RectTransform>();
        GameObject* bg = panel->createChild("CueBg");
        bg->addComponent<engine::RectTransform>();
        GameObject* m = bg->createChild("CueMarker");
        m->addComponent<engine::RectTransform>();
        marker = m->addComponent<UpdatedCueMarker>();
        marker->parentCanvas = canvas;
        scene.createObject("Btn_Marker");
        scene.createObject("PlayingUI")->addComponent<game::PlayingUI>()->CueAdjuster = panel;
    }
    void openPanel() {
        find("CueMarker")->transform().setLocalPosition({});
        find("Btn_Marker")->transform().setLocalPosition({});
        game::PlayingUI::Inst->OpenCueAdjuster({1, 1, 1});
    }
    bool panelOpen() const { return game::PlayingUI::Inst->IsCueAdjusterOpen(); }
    Vector2 centre() { return {app().input().screenWidth() / 2, app().input().screenHeight() / 2}; }
    Vector2 markerLocal() const {
        const Vector3 p = marker->transform().localPosition();
        return {p.x, p.y};
    }
    /// Finger down at `d` panel units from the centre, one frame, then up.
    void dragTo(Vector2 d, bool release = true) {
        const Vector2 s = centre() + d * canvasUnitsToPixels();
        press(s);
        frames(1);
        if (release) {
            lift(s);
            frames(1);
        }
    }
    float canvasUnitsToPixels() const { return marker->parentCanvas->scaleFactor; }

    UpdatedCueMarker* marker = nullptr;
};

TEST_F(SpinMarker, MarkerFollowsTheFingerButNeverLeavesTheCircle) {
    dragTo({60, 80}, false);
    EXPECT_TRUE(marker->isMouseDraging);
    EXPECT_NEAR(marker->markerDist, 100.0f, 0.05f);
    EXPECT_NEAR(markerLocal().x, 60.0f, 0.05f);
    EXPECT_NEAR(markerLocal().y, 80.0f, 0.05f);
    dragTo({-300, 400}, false); // 500 away: on the rim, same direction
    EXPECT_NEAR(marker->markerDist, 500.0f, 0.1f);
    EXPECT_NEAR(markerLocal().x, -72.0f, 0.05f);
    EXPECT_NEAR(markerLocal().y, 96.0f, 0.05f);
}

TEST_F(SpinMarker, ReleaseBeyondThirtyChoosesTheSpinAndClosesThePanel) {
    struct Case {
        float dist;
        bool chosen;
    };
    for (Case c : {Case{20.0f, false}, Case{30.0f, false}, Case{30.1f, true}}) {
        SCOPED_TRACE(c.dist);
        openPanel();
        gpc().IsCueAdjusterActive = false;
        dragTo({c.dist, 0});
        EXPECT_EQ(gpc().IsCueAdjusterActive, c.chosen);
        EXPECT_EQ(panelOpen(), !c.chosen);
    }
}

TEST_F(SpinMarker, OffsetBecomesTheCueBallTravelOnTheTable) {
    const float worldPerUnit = find("SpinCanvas")->transform().lossyScale().x;
    dragTo({400, 0}); // to the right, clamped to the rim
    ASSERT_TRUE(gpc().IsCueAdjusterActive);
    const Vector3 dir = marker->CueAdjusterDir;
    EXPECT_NEAR(dir.length(), UpdatedCueMarker::kRadius * worldPerUnit, 1e-4f) << "the marker's world offset";
    const Vector3 travel = gpc().AfterCueAdjustCueDir;
    EXPECT_GT(travel.x, 0.0f) << "right on the panel is +x on the table, whatever the aim";
    EXPECT_NEAR(travel.y, 0.0f, 1e-6f);
    EXPECT_NEAR(travel.z, 0.0f, 1e-4f);
    // The rim gives a playable speed after the contact (twice the offset).
    EXPECT_GT(2 * travel.length(), 1.5f);
    EXPECT_LT(2 * travel.length(), 6.0f);
    EXPECT_FALSE(panelOpen());
    // The small indicator moves by five times the offset.
    EXPECT_NEAR(Vector3::distance(find("Btn_Marker")->transform().localPosition(), dir * 5.0f), 0.0f, 1e-4f);

    // Up on the panel is +z on the table; a new choice replaces the old one.
    openPanel();
    dragTo({0, 100});
    const Vector3 up = gpc().AfterCueAdjustCueDir;
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_GT(up.z, 0.0f);
    EXPECT_NEAR(up.length() / travel.length(), 100.0f / UpdatedCueMarker::kRadius, 1e-3f);
}

TEST_F(SpinMarker, ClosedPanelOrFingerOnTheCloseButtonIgnoresTheFinger) {
    gpc().IsPointerOnCueClose = true;
    dragTo({80, 0});
    EXPECT_FALSE(gpc().IsCueAdjusterActive);
    EXPECT_NEAR(markerLocal().x, 0.0f, 1e-5f);
    gpc().IsPointerOnCueClose = false;
    game::PlayingUI::Inst->OpenCueAdjuster({0, 0, 0});
    dragTo({80, 0});
    EXPECT_FALSE(gpc().IsCueAdjusterActive);
}

TEST_F(SpinMarker, OpenPanelKeepsTheStickStill) {
    const float yaw = aimYaw();
    const Vector2 s = screenOf(stick->transform().position() + Vector3{0, 0, 3});
    press(s);
    frames(3);
    for (int i = 1; i <= 6; ++i) {
        moveTo(s + Vector2{20.0f * static_cast<float>(i), 0});
        frames(1);
    }
    EXPECT_FLOAT_EQ(aimYaw(), yaw);
}

TEST_F(SpinMarker, AQuickClickOnTheSpinButtonOnlyOpensThePanel) {
    GameObject* button = find("SpinButton");
    ASSERT_NE(button, nullptr);
    auto* rect = button->getComponent<engine::RectTransform>();
    auto* canvas = button->getComponentInParent<engine::Canvas>();
    ASSERT_TRUE(rect && canvas);
    const auto c = rect->worldCorners();
    const Vector2 at =
        engine::RectTransform::worldToScreenPoint(canvas->rootCanvas()->eventCamera(), (c[0] + c[2]) * 0.5f);

    if (auto* hands = game::PracticeGameHandler::Inst) {
        // The tutorial's drag hand would keep the button shut.
        hands->StopStickDragIndicator();
        hands->StopStickPullIndicator();
    }
    game::PlayingUI::Inst->OpenCueAdjuster({0, 0, 0});
    gpc().IsCueAdjusterActive = false;
    // Press and release reach the engine within one frame (a fast click).
    press(at);
    lift(at);
    frames(2);
    EXPECT_TRUE(panelOpen()) << "the click opens the panel";
    EXPECT_FALSE(gpc().IsCueAdjusterActive) << "the press on the button is not a spin";
    EXPECT_NEAR(markerLocal().length(), 0.0f, 1e-5f);

    // The next press on the panel does choose.
    dragTo({60, 0});
    EXPECT_TRUE(gpc().IsCueAdjusterActive);
}

} // namespace
} // namespace shottest
