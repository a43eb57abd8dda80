/*
 * Runs a whole application frame by frame and checks that pointer input reaches an object through
 * its sphere collider. Each pointer event is handed to the input first and a call to advance
 * follows, so the counters are read only after a frame has had the chance to deliver it.
 */
#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct PressCounter : Behaviour {
    int downs = 0, drags = 0, ups = 0;
    void onPointerDown() override { ++downs; }
    void onPointerDrag() override { ++drags; }
    void onPointerUp() override { ++ups; }
};
} // namespace

// A top-down orthographic camera: a press reaches the collider under the pointer whatever its
// height, also one lifted above the camera, and drag and release go to the object pressed.
TEST(PointerPick, PressDragAndReleaseReachTheColliderUnderThePointerAtAnyHeight) {
    Application app;
    Scene& scene = app.scenes().createEmptyScene("t");
    app.input().setScreenSize(1280, 720);
    GameObject* camObj = scene.createObject("Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 11.5f, 0});
    camObj->transform().setEulerAngles({90, 0, 0});
    camObj->addComponent<Camera>()->orthographicSize = 6;

    // With the camera at y 11.5, the first ball lies 5.5 below it and the second 9.5 above.
    for (float height : {6.0f, 21.0f}) {
        GameObject* ball = scene.createObject("Ball");
        ball->transform().setPosition({2, height, 1});
        ball->addComponent<SphereCollider>()->setRadius(0.5f);
        auto* counter = ball->addComponent<PressCounter>();
        app.advance(1.0f / 60);

        // Projecting the ball's own position keeps the test free of fixed pixel values for the
        // press; the depth in z is dropped.
        Vector3 screen = Camera::main()->worldToScreenPoint(ball->transform().position());
        app.input().pointerDown({screen.x, screen.y});
        app.advance(1.0f / 60);
        app.input().pointerMove({screen.x + 40, screen.y});
        app.advance(1.0f / 60);
        app.input().pointerUp({screen.x + 40, screen.y});
        app.advance(1.0f / 60);
        EXPECT_EQ(counter->downs, 1) << "ball at height " << height;
        EXPECT_EQ(counter->drags, 1) << "ball at height " << height;
        EXPECT_EQ(counter->ups, 1) << "ball at height " << height;

        app.input().pointerDown({10, 10}); // nothing there
        app.input().pointerUp({10, 10});
        app.advance(1.0f / 60);
        EXPECT_EQ(counter->downs, 1);
        // Both rounds place their ball at x 2, z 1, so one left over would share the next one's
        // spot on the screen.
        GameObject::destroy(ball);
        app.advance(1.0f / 60);
    }
}
