#ifdef TABRIX_DESKTOP_TESTS
// Screen canvases: each widget drawn from its component's state, hidden ones not at all.
#include "FrontEndFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace fetest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

class OverlayWidgets : public FrontEndFixture {
  protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // The match screen's own widgets would cover these.
        if (GameObject* match = app_.find("PlayingCanvas")) match->setActive(false);
        hud_ = app_.scenes().activeScene()->createObject("TestHud");
        hud_->addComponent<engine::Canvas>();
    }
    /// A widget centred on pixel `centre` (y down) of the given size.
    GameObject* widget(const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* g = hud_->createChild(name);
        auto* rt = g->addComponent<engine::RectTransform>();
        rt->setSize(size);
        rt->setAnchoredPosition({centre.x - kWidth / 2.0f, (kHeight - centre.y) - kHeight / 2.0f});
        return g;
    }
    void frame() {
        hud_->getComponent<engine::Canvas>()->updateRootRect();
        render();
    }
    GameObject* hud_ = nullptr;
};

TEST_F(OverlayWidgets, ImagesFillHorizontallyAndHiddenOnesAreNotDrawn) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto* bar = widget("Bar", {300, 60}, {200, 40})->addComponent<engine::Image>();
    bar->color = red;
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->setFillAmount(0.25f);
    GameObject* scaled = widget("ScaledAway", {600, 60}, {80, 40});
    scaled->addComponent<engine::Image>()->color = blue;
    scaled->transform().setLocalScale({0, 0, 0});
    GameObject* off = widget("Inactive", {800, 60}, {80, 40});
    off->addComponent<engine::Image>()->color = blue;
    off->setActive(false);
    GameObject* faded = widget("Transparent", {1000, 60}, {80, 40});
    faded->addComponent<engine::Image>()->color = {0, 0, 1, 0};
    frame();

    EXPECT_TRUE(near(at(225, 60), red)) << describe(at(225, 60));
    EXPECT_FALSE(near(at(300, 60), red)) << "beyond the fill";
    for (float x : {600.0f, 800.0f, 1000.0f})
        EXPECT_FALSE(near(at(x, 60), blue, 60)) << "x " << x;

    scaled->transform().setLocalScale({1, 1, 1});
    bar->setFillAmount(1);
    frame();
    EXPECT_TRUE(near(at(600, 60), blue)) << "shown again at scale 1";
    EXPECT_TRUE(near(at(390, 60), red)) << "full bar";
}

TEST_F(OverlayWidgets, TextButtonAndSliderAreDrawn) {
    auto* label = widget("Label", {300, 200}, {300, 60})->addComponent<engine::Text>();
    label->setText("WWWW");
    label->fontSize = 40;
    label->color = {1, 1, 0, 1};
    label->alignment = engine::TextAnchor::MiddleCenter;
    widget("Btn", {700, 200}, {160, 60})->addComponent<engine::Button>();
    auto* slider = widget("Power", {300, 400}, {200, 20})->addComponent<engine::Slider>();
    slider->setValue(0.75f);
    frame();

    int yellow = 0;
    for (int y = 170; y < 230; ++y)
        for (int x = 150; x < 450; ++x)
            yellow += near(at(static_cast<float>(x), static_cast<float>(y)), {1, 1, 0, 1}, 40);
    EXPECT_GT(yellow, 200) << "the label's glyphs";

    EXPECT_TRUE(near(at(700, 200), theme_.widget("button").color)) << describe(at(700, 200));
    // Value 0.75 left to right: filled before the handle, bare track after it.
    EXPECT_TRUE(near(at(240, 400), theme_.widget("sliderFill").color)) << describe(at(240, 400));
    EXPECT_TRUE(near(at(380, 400), theme_.widget("sliderTrack").color)) << describe(at(380, 400));
    EXPECT_TRUE(near(at(350, 400), theme_.widget("sliderHandle").color)) << describe(at(350, 400));
}

} // namespace
} // namespace fetest
#endif
