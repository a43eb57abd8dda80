/*
 * Converts between screen pixels and world units, and finds the main camera through a list kept up
 * by the constructor and destructor. Both point conversions use the same scale, from
 * viewHalfHeight() and the pixel height, and the same transform axes, so one undoes the other
 * while those axes are orthonormal. The screen size is read from the running Application on each
 * call, with a fixed fallback when there is none.
 */
#include "engine/input/Camera.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Holds plain pointers and owns nothing; being a local static, it exists before the first camera
// registers, whenever that happens.
std::vector<Camera*>& allCameras() {
    static std::vector<Camera*> cams;
    return cams;
}
} // namespace

Camera::Camera() {
    allCameras().push_back(this);
}

Camera::~Camera() {
    std::erase(allCameras(), this);
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject().compareTag("MainCamera") && !c->gameObject().isDestroyed()) return c;
    return nullptr;
}

float Camera::pixelWidth() const {
    auto* app = Application::currentOrNull();
    return app ? app->input().screenWidth() : 1280.0f;
}

float Camera::pixelHeight() const {
    auto* app = Application::currentOrNull();
    return app ? app->input().screenHeight() : 720.0f;
}

float Camera::viewHalfHeight() const {
    const float w = pixelWidth(), h = pixelHeight();
    // The negated comparisons also catch NaN, and a zero width or height never reaches the
    // divisions below.
    if (!(minAspect > 0) || !(w > 0) || !(h > 0)) return orthographicSize;
    // A screen of the minimum aspect itself keeps the authored size exactly.
    const float aspect = w / h;
    if (aspect >= minAspect * 0.9999f) return orthographicSize;
    // Keeps the visible width constant: size 5 and minAspect 1.6 on an 800 x 1000 screen give
    // aspect 0.8 and half height 10, so the width is 16, as at aspect 1.6.
    return orthographicSize * minAspect / aspect;
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    const Transform& t = transform();
    float h = pixelHeight(), w = pixelWidth();
    // One scale serves both axes: half height 5 on 720 pixels is 10 / 720, about 0.014 units per
    // pixel.
    float unitsPerPixel = 2.0f * viewHalfHeight() / h;
    Vector3 right = t.right(), up = t.up(), fwd = t.forward();
    return t.position() + right * ((screen.x - w * 0.5f) * unitsPerPixel) +
           up * ((screen.y - h * 0.5f) * unitsPerPixel) + fwd * screen.z;
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    float h = pixelHeight(), w = pixelWidth();
    float pixelsPerUnit = h / (2.0f * viewHalfHeight());
    Vector3 d = world - t.position();
    // The depth is signed: a point behind the camera gets a negative z.
    return {Vector3::dot(d, t.right()) * pixelsPerUnit + w * 0.5f,
            Vector3::dot(d, t.up()) * pixelsPerUnit + h * 0.5f, Vector3::dot(d, t.forward())};
}

void Camera::screenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
    // In an orthographic view everything along the view column is under the pointer, also what
    // sits above the camera (a ball lifted for placing by hand), so the ray starts behind it.
    origin = screenToWorldPoint({screen.x, screen.y, orthographic ? -farClip : nearClip});
    direction = transform().forward();
}

void Camera::deserialize(FieldReader& f) {
    orthographic = f.getBool("orthographic", orthographic);
    orthographicSize = f.getFloat("orthographicSize", orthographicSize);
    // Written negated so that NaN fails too, as in the checks below.
    if (!(orthographicSize > 0)) f.fail("orthographicSize", "must be positive");
    minAspect = f.getFloat("minAspect", minAspect);
    if (!(minAspect >= 0)) f.fail("minAspect", "must be zero or positive");
    backgroundColor = f.getColor("backgroundColor", backgroundColor);
    nearClip = f.getFloat("near", nearClip);
    farClip = f.getFloat("far", farClip);
    if (!(farClip > nearClip)) f.fail("far", "must be greater than near");
}

} // namespace engine
