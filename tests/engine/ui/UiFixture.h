#pragma once
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace uitest {

/// An 800 x 600 screen with one overlay canvas; its world space is screen pixels, centre (400, 300).
struct UiFixture : ::testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;
    engine::Application app;
    engine::Scene& scene = app.scenes().createEmptyScene("t");
    engine::EventSystem events{app};
    engine::GameObject* canvasObj = nullptr;
    engine::Canvas* canvas = nullptr;

    UiFixture() {
        app.input().setScreenSize(800, 600);
        canvasObj = scene.createObject("Canvas");
        canvas = canvasObj->addComponent<engine::Canvas>();
    }

    /// A child rectangle with an image, centred at `center` (screen pixels for the fixture canvas).
    engine::GameObject* box(engine::GameObject* parent, const std::string& name, engine::Vector2 center,
                            engine::Vector2 size = {100, 100}) {
        auto* g = parent->createChild(name);
        auto* rt = g->addComponent<engine::RectTransform>();
        rt->setSize(size);
        // Default anchors sit at the parent's centre, which for the canvas is (400, 300).
        rt->setAnchoredPosition(center - engine::Vector2{400, 300});
        g->addComponent<engine::Image>();
        return g;
    }

    void press(engine::Vector2 p) {
        app.input().pointerDown(p);
        app.advance(kDt);
    }
    void moveTo(engine::Vector2 p) {
        app.input().pointerMove(p);
        app.advance(kDt);
    }
    void release(engine::Vector2 p) {
        app.input().pointerUp(p);
        app.advance(kDt);
    }
    void tap(engine::Vector2 p) {
        press(p);
        release(p);
    }
};

} // namespace uitest
