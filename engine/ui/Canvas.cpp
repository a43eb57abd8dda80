/*
 * Chooses the camera that serves a canvas and fits a root canvas to the screen. updateRootRect()
 * derives size, position, rotation and scale from the screen size, the scale factor and, with a
 * camera, its view. World-space and nested canvases are left as they are.
 */
#include "engine/ui/Canvas.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Exact comparison: it serves to skip setters that would change nothing yet still mark the whole
// subtree stale.
bool same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

// In camera mode the result may be null, and isOverlay() then treats the canvas as an overlay;
// only world space falls back to the main camera.
const Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (renderMode == RenderMode::ScreenSpaceCamera) return worldCamera;
    return worldCamera ? worldCamera : Camera::main();
}

bool Canvas::isOverlay() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && worldCamera == nullptr);
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes all the way up without stopping, so the outermost Canvas wins.
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::of(const GameObject& g) {
    return g.getComponentInParent<Canvas>();
}

void Canvas::updateRootRect() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    auto* app = Application::currentOrNull();
    if (!app) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) rt = gameObject().addComponent<RectTransform>();
    const float w = app->input().screenWidth(), h = app->input().screenHeight();
    // A scaler on the canvas decides the factor here, so a resized screen is followed before the
    // first hit test or drawing of the frame, not one update later.
    if (auto* scaler = gameObject().getComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        const float f = scaler->scaleFor(w, h);
        // A factor of 0 or less from the scaler leaves the previous one in place.
        if (f > 0) scaleFactor = f;
    }
    const float s = scaleFactor > 0 ? scaleFactor : 1;
    Transform& t = transform();

    Vector3 pos, scale;
    Quaternion rot = Quaternion::identity();
    if (isOverlay()) {
        // Here one world unit is one pixel: a 1920x1080 screen with factor 2 gives a 960x540 rect,
        // scaled by 2 and centred at (960,540).
        pos = {w * 0.5f, h * 0.5f, 0};
        scale = {s, s, s};
    } else {
        // Orthographic camera: the view is twice its half height tall.
        const Camera* cam = worldCamera;
        // With half height 5 and a screen 1000 pixels high, a pixel is 0.01 units. Factor 2 makes
        // k 0.02, and the rect's height of 500 then spans 10 units, the full view. The camera is
        // not null here, as isOverlay() covers that case.
        float worldPerPixel = 2.0f * cam->viewHalfHeight() / (h > 0 ? h : 1);
        pos = cam->screenToWorldPoint({w * 0.5f, h * 0.5f, planeDistance});
        rot = cam->transform().rotation();
        float k = worldPerPixel * s;
        scale = {k, k, k};
    }
    // The pivot has to be central because pos is the middle of the screen.
    if (rt->pivot().x != 0.5f || rt->pivot().y != 0.5f) rt->setPivot({0.5f, 0.5f});
    rt->setSize({w / s, h / s});
    if (!same(t.position(), pos)) t.setPosition(pos);
    if (!same(t.rotation(), rot)) t.setRotation(rot);
    // Scale is set locally, unlike position and rotation, so a scaled parent without a Canvas
    // still affects the size.
    if (!same(t.localScale(), scale)) t.setLocalScale(scale);
}

void Canvas::deserialize(FieldReader& f) {
    std::string mode = f.getString("renderMode", "ScreenSpaceOverlay");
    if (mode == "ScreenSpaceOverlay" || mode == "overlay")
        renderMode = RenderMode::ScreenSpaceOverlay;
    else if (mode == "ScreenSpaceCamera" || mode == "camera")
        renderMode = RenderMode::ScreenSpaceCamera;
    else if (mode == "WorldSpace" || mode == "world")
        renderMode = RenderMode::WorldSpace;
    else
        f.fail("renderMode", "unknown render mode \"" + mode + "\"");
    f.ref<Camera>("worldCamera", worldCamera);
    scaleFactor = f.getFloat("scaleFactor", scaleFactor);
    if (scaleFactor <= 0) f.fail("scaleFactor", "must be positive");
    sortingOrder = f.getInt("sortingOrder", sortingOrder);
    planeDistance = f.getFloat("planeDistance", planeDistance);
}

} // namespace engine
