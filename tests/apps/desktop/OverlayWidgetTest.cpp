/*
 * Builds small widgets on a separate canvas inside the running match scene, sets their component
 * state and checks single pixels whose places follow from each widget's centre and size. A state
 * change becomes visible to at() only after frame() has drawn again. Pointer input also needs
 * app_.advance() between the event and the drawing, since frame() passes no game time. Expected
 * colours come from the theme or from the colour the test gave the widget.
 */
#ifdef TABRIX_DESKTOP_TESTS
// Screen canvases: each widget drawn from its component's state, hidden ones not at all.
#include "FrontEndFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace fetest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

class OverlayWidgets : public FrontEndFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because app_ and its active scene are used straight
        // after it.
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
        // Turns a y-down pixel into an offset from the canvas centre with y up: the middle of the
        // frame gives {0, 0}, and a pixel 100 rows above it gives y = 100. This treats one canvas
        // unit as one pixel.
        rt->setAnchoredPosition({centre.x - kWidth / 2.0f, (kHeight - centre.y) - kHeight / 2.0f});
        return g;
    }
    void frame() {
        hud_->getComponent<engine::Canvas>()->updateRootRect();
        render();
    }
    // Parent of all the test widgets, set in SetUp; the tests use it without deleting it.
    GameObject* hud_ = nullptr;
};

TEST_F(OverlayWidgets, ImagesFillHorizontallyAndHiddenOnesAreNotDrawn) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto* bar = widget("Bar", {300, 60}, {200, 40})->addComponent<engine::Image>();
    bar->color = red;
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    // The bar covers x 200 to 400, so a quarter fill ends at 250: the sample at 225 is filled and
    // the one at 300 is not.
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
    // One sample for each way of being hidden: zero scale, inactive object and zero alpha. The
    // looser tolerance of 60 makes even a roughly blue pixel fail.
    for (float x : {600.0f, 800.0f, 1000.0f})
        EXPECT_FALSE(near(at(x, 60), blue, 60)) << "x " << x;

    // Restoring the scale on the same object shows that the blue image was absent because of its
    // scale and not because it was placed wrongly.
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
    // The track spans x 200 to 400, so 0.75 puts the handle at 350; the samples at 240 and 380
    // fall on either side of it.
    slider->setValue(0.75f);
    frame();

    // Scans the label's whole box, x 150 to 450 and y 170 to 230. Counting avoids depending on
    // exactly where the font places each stroke.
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

TEST_F(OverlayWidgets, AFocusedFieldShowsItsSelectionAndCaretAndAPasswordItsMask) {
    const Color caret = theme_.widget("caret").color, selection = theme_.widget("textSelection").color;
    GameObject* fieldObj = widget("Field", {640, 360}, {400, 60});
    fieldObj->addComponent<engine::Image>();
    auto* field = fieldObj->addComponent<engine::InputField>();
    GameObject* labelObj = fieldObj->createChild("Text");
    labelObj->addComponent<engine::RectTransform>()->setSize({380, 60});
    auto* label = labelObj->addComponent<engine::Text>();
    label->fontSize = 30;
    label->color = {0, 0, 0, 1};
    label->alignment = engine::TextAnchor::MiddleLeft;
    field->textComponent = label;
    field->setText("WWWWWWWW");
    // The label starts at x = 450; scan its middle row for the caret's and the selection's colours.
    auto columns = [&](Color c, int tol) {
        std::vector<int> xs;
        for (int x = 440; x < 840; ++x)
            if (near(at(static_cast<float>(x), 360), c, tol)) xs.push_back(x);
        // The columns come out in rising order, so front() is the leftmost match and back() the
        // rightmost.
        return xs;
    };
    frame();
    EXPECT_TRUE(columns(caret, 10).empty()) << "no caret while not focused";
    field->activateInputField();
    frame();
    auto atEnd = columns(caret, 10);
    ASSERT_FALSE(atEnd.empty()) << "a caret after the text";
    EXPECT_GT(atEnd.front(), 560) << "behind eight wide letters";
    field->setCaretPosition(0);
    frame();
    auto atStart = columns(caret, 10);
    ASSERT_FALSE(atStart.empty());
    // Checking the rightmost match also proves that no caret is left behind at the end of the
    // text.
    EXPECT_LT(atStart.back(), 460) << "at the start of the text";
    // Passing true extends the selection from the caret's present place, so moving from 0 to 8
    // selects all eight letters.
    field->setCaretPosition(8, true);
    frame();
    // The selection's tint over the white field, between the letters.
    const Color over{1 + (selection.r - 1) * selection.a, 1 + (selection.g - 1) * selection.a,
                     1 + (selection.b - 1) * selection.a, 1};
    // The expected colour is the selection blended over white, 1 + (c - 1) * a for each channel:
    // 0.2 at alpha 0.5 gives 0.6. The letters interrupt the row, so only a minimum number of
    // columns is asked for.
    EXPECT_GT(columns(over, 20).size(), 20u) << "the selected text is marked";
    field->contentType = engine::InputField::ContentType::Password;
    field->setText("WWWW");
    // The mask is put into the label by setText itself, one star per character, so no frame() is
    // needed before this check.
    EXPECT_EQ(label->text(), "****");
}

TEST_F(OverlayWidgets, ScrollContentIsClippedToTheViewportAndTogglesShowTheirState) {
    const Color red{1, 0, 0, 1};
    GameObject* view = widget("List", {300, 300}, {200, 100});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* content = view->createChild("Content");
    auto* crt = content->addComponent<engine::RectTransform>();
    crt->setSize({200, 400}); // twice as tall as the view above and below
    scroll->content = crt;
    content->addComponent<engine::Image>()->color = red;
    auto* toggle = widget("Switch", {700, 300}, {60, 60})->addComponent<engine::Toggle>();
    frame();
    EXPECT_TRUE(near(at(300, 300), red)) << describe(at(300, 300));
    EXPECT_TRUE(near(at(300, 255), red)) << "just inside the viewport";
    EXPECT_FALSE(near(at(300, 240), red))
        << "the content above the viewport is cut off: " << describe(at(300, 240));
    // The viewport covers rows 250 to 350 and the content rows 100 to 500. Rows 240 and 360
    // therefore lie on the content but outside the view, and only clipping can keep them from
    // being red.
    EXPECT_FALSE(near(at(300, 360), red)) << "and below it";
    const Color mark = theme_.widget("toggleMark").color;
    EXPECT_FALSE(near(at(700, 300), mark));
    toggle->setIsOn(true);
    frame();
    EXPECT_TRUE(near(at(700, 300), mark)) << describe(at(700, 300));
}

TEST_F(OverlayWidgets, ButtonsShowWhilePressedAndWhileDisabled) {
    // Must exist before the pointer events below, as it turns the app's input into presses and
    // clicks while the app advances.
    engine::EventSystem events(app_);
    GameObject* obj = widget("Btn_Ok", {640, 500}, {200, 60});
    obj->addComponent<engine::Image>()->color = {1, 1, 1, 1};
    auto* button = obj->addComponent<engine::Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    // The same point in both conventions: px counts y downwards for reading the picture, screen
    // counts it upwards for the pointer input.
    const Vector2 px{640, 500}, screen{640, kHeight - 500.0f};
    frame();
    const Rgba idle = at(px);
    EXPECT_TRUE(near(idle, {1, 1, 1, 1})) << describe(idle);
    app_.input().pointerDown(screen);
    // The press is handled in its own step, apart from the release, so that the held look can be
    // drawn in between.
    app_.advance(1.0f / 60.0f);
    frame();
    const Rgba pressed = at(px);
    // Compared with the idle reading by a margin of 30 levels, so the test does not fix the exact
    // pressed tint.
    EXPECT_LT(pressed.r, idle.r - 30) << "darker while held: " << describe(pressed);
    app_.input().pointerUp(screen);
    app_.advance(1.0f / 60.0f);
    frame();
    EXPECT_TRUE(near(at(px), {1, 1, 1, 1})) << "back after the release: " << describe(at(px));
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    frame();
    const Rgba off = at(px);
    EXPECT_LT(off.r, idle.r - 30) << "faded while disabled: " << describe(off);
    // Repeats the full press and release on the disabled button; the count has to stay at the one
    // click made earlier.
    app_.input().pointerDown(screen);
    app_.advance(1.0f / 60.0f);
    app_.input().pointerUp(screen);
    app_.advance(1.0f / 60.0f);
    frame();
    EXPECT_EQ(clicks, 1) << "a disabled button does not click";
    EXPECT_EQ(at(px).r, off.r) << "nor look pressed";
}

} // namespace
} // namespace fetest
#endif
