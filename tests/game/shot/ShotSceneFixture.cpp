/*
 * Builds the scene for the shot tests and turns world points into finger input. SetUp takes the
 * pool scene from the base fixture, adds whatever shot controls it lacks, runs a frame and only
 * then stores the stick, power and ball-in-hand controllers for the tests. A test usually gets a
 * screen point from screenOf, passes it to press, moveTo or lift, and runs frames so that the game
 * reacts. Those calls go through the application's real input, so colliders, canvases and event
 * triggers take part as they do in play.
 */
#include "ShotSceneFixture.h"

#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/MouseController.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "game/table/CueBall.h"

#include <cmath>

namespace shottest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

void ShotSceneFixture::SetUp() {
    pooltest::PoolSceneFixture::SetUp();
    if (HasFatalFailure()) return;
    // An event system is created only when none is current, so one that the scene already has is
    // kept and not doubled.
    if (!engine::EventSystem::current()) events_ = std::make_unique<engine::EventSystem>(app());
    attachMissingShotComponents();
    // The ring is decoration: a press over the cue ball must reach the ball-in-hand target.
    if (GameObject* ring = find("Ring_Canvas"); ring && ring->child(0))
        if (auto* img = ring->child(0)->getComponent<engine::Image>()) img->raycastTarget = false;
    // The controllers may have been attached just above, so a frame passes before their Inst
    // pointers are read and checked.
    frames(1);
    stick = game::StickController::Inst;
    power = game::StickDragController::Inst;
    inHand = game::CueBallMoveHandler::Inst;
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(power, nullptr);
    ASSERT_NE(inHand, nullptr);
    ASSERT_NE(power->stick, nullptr);
}

void ShotSceneFixture::TearDown() {
    // The event system was built on app(), so it is released before the base fixture tears down.
    events_.reset();
    pooltest::PoolSceneFixture::TearDown();
}

// Each control is added only if the scene has none, so a scene that brings its own keeps it. The
// cue ball must already exist, because the ball-in-hand target is placed on it.
void ShotSceneFixture::attachMissingShotComponents() {
    engine::Scene& scene = *app().scenes().activeScene();
    if (!game::StickDragController::Inst) {
        // The power widget as the scene lays it out: an overlay canvas, the widget on the left edge
        // with its event trigger, a background and the handle resting at local y -104.
        GameObject* canvasObj = scene.createObject("ShotCanvas");
        canvasObj->addComponent<engine::RectTransform>();
        canvasObj->addComponent<engine::Canvas>()->sortingOrder = 1;
        GameObject* widget = canvasObj->createChild("PowerStick");
        auto* wr = widget->addComponent<engine::RectTransform>();
        wr->setSizeDelta({80, 40});
        wr->setAnchorMin({0, 0.5f});
        wr->setAnchorMax({0, 0.5f});
        wr->setAnchoredPosition({60, 120});
        auto* drag = widget->addComponent<game::StickDragController>();
        auto* trigger = widget->addComponent<engine::EventTrigger>();
        // The three listeners keep a plain pointer to the drag controller, which sits on the same
        // widget as the trigger and so shares its lifetime.
        trigger->pointerDown.addListener([drag] { drag->OnMouseDownStick(); });
        trigger->beginDrag.addListener([drag] { drag->OnMouseDragStick(); });
        trigger->pointerUp.addListener([drag] { drag->OnMouseUpStick(); });
        auto child = [&](const char* name, Vector2 size, Vector2 at) {
            GameObject* g = widget->createChild(name);
            auto* r = g->addComponent<engine::RectTransform>();
            r->setSizeDelta(size);
            r->setAnchoredPosition(at);
            g->addComponent<engine::Image>();
            return g;
        };
        child("PowerBg", {80, 290}, {0, -208});
        drag->stick = child("StickHandle", {70, 40}, {0, game::StickDragController::kRestY});
    }
    if (!game::CueBallMoveHandler::Inst) {
        GameObject* h = scene.createObject("CueBallMoveHandler");
        h->transform().setPosition(cue().transform().position());
        auto* touch = h->addComponent<engine::SphereCollider>();
        touch->setRadius(0.6f);
        touch->setIsTrigger(true);
        // The touch target starts disabled, so a press on the cue ball picks nothing up until
        // EnableObjectForTouch(true) offers the ball.
        touch->setEnabled(false);
        for (const char* img : {"BallMoveSprite", "UserHandSprite", "MovementHighlightSprite"})
            h->createChild(img);
        h->addComponent<game::CueBallMoveHandler>();
    }
    // Unlike the other two controls, this one is searched for through every root object and its
    // children.
    bool hasTouchSurface = false;
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        if (scene.root(i)->getComponentInChildren<game::MouseController>(true)) hasTouchSurface = true;
    if (!hasTouchSurface) {
        GameObject* surface = scene.createObject("TableTouchSurface");
        // With this size the surface spans x -9.18 to 9.85 and z -6.05 to 4.05. It lies at y 6.4,
        // above the centres of the resting balls at y 6, and as a trigger it does not block them.
        surface->transform().setPosition({0.335f, 6.4f, -1.0f});
        auto* box = surface->addComponent<engine::BoxCollider>();
        box->setSize({19.03f, 0.05f, 10.1f});
        box->setIsTrigger(true);
        surface->addComponent<game::MouseController>();
    }
}

Vector2 ShotSceneFixture::screenOf(Vector3 world) const {
    const Vector3 s = engine::Camera::main()->worldToScreenPoint(world);
    return {s.x, s.y};
}

// Not a full inverse of screenOf, which drops the depth: the depth here is fixed at 0, so a
// point's distance from the camera is lost on the way back.
Vector3 ShotSceneFixture::worldOf(Vector2 screen) const {
    return engine::Camera::main()->screenToWorldPoint({screen.x, screen.y, 0});
}

void ShotSceneFixture::press(Vector2 screen) {
    app().input().pointerDown(screen);
}
void ShotSceneFixture::moveTo(Vector2 screen) {
    app().input().pointerMove(screen);
}
void ShotSceneFixture::lift(Vector2 screen) {
    app().input().pointerUp(screen);
}

// A missing DummyCueBall gives 0, which is also a valid aim, so a yaw of 0 alone does not prove
// that the object exists.
float ShotSceneFixture::aimYaw() const {
    GameObject* d = find("DummyCueBall");
    return d ? d->transform().eulerAngles().y : 0.0f;
}

// Signed difference a - b in degrees, in the range above -180 up to and including 180. fmod leaves
// a value between -360 and 360, so one correction is enough: 350 and 10 give 340, then -20, while
// 10 and 350 give -340, then 20. Exactly -180 becomes 180.
float angleDelta(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

} // namespace shottest
