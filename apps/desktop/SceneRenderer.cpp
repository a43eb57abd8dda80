/*
 * Draws a frame in two stages: the roots of the persistent scene and then of the active one are
 * walked to gather world items and screen canvases, after which the world is drawn and the
 * canvases go on top. The gathering lists are members that are emptied for each frame.
 */
#include "apps/desktop/SceneRenderer.h"

#include "apps/desktop/Frame.h"
#include "apps/desktop/LookPainter.h"
#include "apps/desktop/Painter.h"
#include "apps/desktop/ScreenMapping.h"
#include "apps/desktop/UiPass.h"
#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace desktop {

using engine::Vector2;
using engine::Vector3;

SceneRenderer::SceneRenderer(const Theme& theme) : looks_(theme), world_(looks_) {}

// Screen points have y up and pixels y down, so y is flipped before scaling. With an input height
// of 720 and a painter height of 1440, a point at y 700 lands on pixel row 40.
std::optional<Vector2> SceneRenderer::worldToPixel(Vector3 world, const Painter& painter) {
    auto* app = engine::Application::currentOrNull();
    const engine::Camera* cam = engine::Camera::main();
    if (!app || !cam) return std::nullopt;
    const float w = app->input().screenWidth(), h = app->input().screenHeight();
    Vector3 s = cam->worldToScreenPoint(world);
    return Vector2{s.x * static_cast<float>(painter.width()) / w,
                   (h - s.y) * static_cast<float>(painter.height()) / h};
}

void SceneRenderer::draw(Painter& painter, engine::SceneManager& scenes) {
    painter.beginFrame();
    stats_ = {};
    const ScreenMapping view(painter);
    painter.clear(view.camera() ? view.camera()->backgroundColor : engine::Color{0.08f, 0.08f, 0.1f, 1});
    LookPainter shapes(painter);
    const Frame frame{painter, view, shapes};
    UiPass ui(frame, looks_);

    world_.clear();
    screenCanvases_.clear();
    for (engine::Scene* s : {&scenes.persistentScene(), scenes.activeScene()}) {
        if (!s) continue;
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            world_.collect(*s->root(i), view, screenCanvases_);
    }
    stats_.worldItems = world_.draw(frame, ui);
    ui.drawScreenCanvases(screenCanvases_);
    stats_.uiElements = ui.elementsDrawn();
    // Only flushes, leaving endFrame to the caller.
    painter.flush();
}

} // namespace desktop
