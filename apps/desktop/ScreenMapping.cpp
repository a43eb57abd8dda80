/*
 * Converts world and canvas points to painter pixels. The constructor reads the screen size, the
 * painter's size and the main camera once, and the other methods work from those values, so a
 * mapping serves one frame.
 */
#include "apps/desktop/ScreenMapping.h"

#include "apps/desktop/Painter.h"
#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/ui/RectTransform.h"

namespace desktop {

using engine::Vector2;
using engine::Vector3;

ScreenMapping::ScreenMapping(const Painter& painter) {
    auto* app = engine::Application::currentOrNull();
    const float inW = app ? app->input().screenWidth() : static_cast<float>(painter.width());
    inputHeight_ = app ? app->input().screenHeight() : static_cast<float>(painter.height());
    scaleX_ = inW > 0 ? static_cast<float>(painter.width()) / inW : 1;
    scaleY_ = inputHeight_ > 0 ? static_cast<float>(painter.height()) / inputHeight_ : 1;
    camera_ = engine::Camera::main();
}

Vector2 ScreenMapping::toPixel(Vector3 world) const {
    Vector3 s = camera_->worldToScreenPoint(world);
    // The input's y grows upwards, so it is turned over before scaling: input height 600, s.y 150
    // and scale 2 give pixel y 900.
    return {s.x * scaleX_, (inputHeight_ - s.y) * scaleY_};
}

float ScreenMapping::depthOf(Vector3 world) const {
    return camera_->worldToScreenPoint(world).z;
}

float ScreenMapping::pixelsPerUnit() const {
    // Twice the half height is the whole view: 600 / (2 * 5) * 2 is 120 pixels per unit.
    return inputHeight_ / (2.0f * camera_->viewHalfHeight()) * scaleY_;
}

Vector2 ScreenMapping::canvasToPixel(const engine::Camera* cam, Vector3 world) const {
    Vector2 s = engine::RectTransform::worldToScreenPoint(cam, world);
    return {s.x * scaleX_, (inputHeight_ - s.y) * scaleY_};
}

} // namespace desktop
