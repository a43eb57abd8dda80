#include "engine/input/Camera.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

// A view authored for 16:9 keeps its whole width on narrower screens (it grows taller instead of
// cutting the table's ends) and keeps its authored size on wider ones; screen and world points
// still map onto each other.
TEST(Camera, AMinimumAspectKeepsTheWholeWidthInViewOnNarrowerScreens) {
    Application app;
    Scene& scene = app.scenes().createEmptyScene("t");
    GameObject* camObj = scene.createObject("Camera");
    camObj->transform().setPosition({0, 10, 0});
    camObj->transform().setEulerAngles({90, 0, 0});
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographicSize = 5;
    cam->minAspect = 16.0f / 9.0f;
    const float authoredHalfWidth = 5 * 16.0f / 9.0f;

    struct Case {
        float w, h, halfHeight, halfWidth;
    };
    const Case cases[] = {
        {1280, 720, 5, authoredHalfWidth},                                // the authored shape
        {1920, 1080, 5, authoredHalfWidth},                               // same shape, more pixels
        {800, 600, authoredHalfWidth * 0.75f, authoredHalfWidth},         // 4:3: taller, same width
        {1080, 1920, authoredHalfWidth * 1920 / 1080, authoredHalfWidth}, // portrait
        {2560, 1080, 5, 5 * 2560.0f / 1080},                              // wider: the height is what is kept
    };
    for (const Case& c : cases) {
        app.input().setScreenSize(c.w, c.h);
        EXPECT_NEAR(cam->viewHalfHeight(), c.halfHeight, 1e-4) << c.w << "x" << c.h;
        const Vector3 rightEdge = cam->screenToWorldPoint({c.w, c.h * 0.5f, 0});
        EXPECT_NEAR(rightEdge.x, c.halfWidth, 1e-3) << c.w << "x" << c.h;
        const Vector3 back = cam->worldToScreenPoint({authoredHalfWidth, 0, 0});
        EXPECT_LE(back.x, c.w + 0.01f) << "the authored width's edge is on screen at " << c.w << "x" << c.h;
    }

    cam->minAspect = 0; // no minimum: the height is always the authored one
    app.input().setScreenSize(800, 600);
    EXPECT_FLOAT_EQ(cam->viewHalfHeight(), 5);
}
