/*
 * Turns a UI rectangle's world corners into a screen rectangle measured from the top-left. Two
 * opposite corners are projected, flipped vertically and subtracted.
 */
#include "game/lobby/RectTransformExtension.h"

#include "engine/app/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::Rect RectTransformExtension::GetScreenRect(const engine::RectTransform& rectTransform,
                                                   const engine::Canvas* canvas, float screenHeight) {
    const auto corners = rectTransform.worldCorners(); // bottom-left, top-left, top-right, bottom-right
    // An overlay or missing canvas leaves cam null, and the projection runs without a camera.
    const engine::Camera* cam = canvas && !canvas->isOverlay() ? canvas->eventCamera() : nullptr;
    engine::Vector2 topLeft = engine::RectTransform::worldToScreenPoint(cam, corners[1]);
    engine::Vector2 bottomRight = engine::RectTransform::worldToScreenPoint(cam, corners[3]);
    // At height 1000, a top at 900 and a bottom at 800 become 100 and 200, so the height is
    // positive.
    topLeft.y = screenHeight - topLeft.y;
    bottomRight.y = screenHeight - bottomRight.y;
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

engine::Rect RectTransformExtension::GetScreenRect(const engine::RectTransform& rectTransform,
                                                   const engine::Canvas* canvas) {
    auto* app = engine::Application::currentOrNull();
    // Without an application the height is 0, which merely negates y.
    return GetScreenRect(rectTransform, canvas, app ? app->input().screenHeight() : 0.0f);
}

} // namespace game
