// Toggles, sliders, the scroll wheel and canvas scaling, driven by the pointer through the event system.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

using engine::Vector2;

// Drives toggles, sliders, scroll views and a scaled canvas with simulated pointer input and
// checks the state they end up in. Input is queued on the application and takes effect when a
// frame is advanced, which the pointer helpers do after each step. Widgets are placed in screen
// pixels on the fixture's 800 x 600 canvas, so expected values follow from plain arithmetic on the
// pointer position. Where callbacks matter, listeners collect them and the whole sequence is
// compared at the end.
struct WidgetPointerTest : UiFixture {
    std::vector<std::string> log;

    void wheel(Vector2 at, Vector2 notches) {
        // The pointer moves first and both inputs share one frame, so the wheel acts on whatever
        // lies under `at`. A negative y scrolls down.
        app.input().pointerMove(at);
        app.input().scrollWheel(notches);
        app.advance(kDt);
    }
};

TEST_F(WidgetPointerTest, ToggleFlipsOnClickAndShowsItsMarkOnlyWhileOn) {
    auto* obj = box(canvasObj, "Switch", {200, 200}, {80, 40});
    auto* toggle = obj->addComponent<engine::Toggle>();
    auto* mark = box(obj, "Mark", {200, 200}, {30, 30})->getComponent<engine::Image>();
    // Keeps the mark out of hit tests, so it cannot take presses meant for the switch.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    toggle->onValueChanged.addListener([this](bool on) { log.push_back(on ? "on" : "off"); });
    // One frame runs before the check so that the newly assigned graphic can follow the toggle's
    // off state.
    app.advance(kDt);
    EXPECT_FALSE(mark->enabled()) << "off at the start: no mark";

    tap({200, 200});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    tap({210, 205});
    EXPECT_FALSE(toggle->isOn());
    // A press that slides off before the release is no click.
    press({200, 200});
    moveTo({400, 400});
    release({400, 400});
    EXPECT_FALSE(toggle->isOn());
    toggle->setInteractable(false);
    tap({200, 200});
    EXPECT_FALSE(toggle->isOn());
    // Two entries only: neither the press that slid off nor the tap on the disabled toggle
    // notified anyone.
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));
}

TEST_F(WidgetPointerTest, SliderFollowsTheDragAndClampsOutsideItsTrack) {
    auto* slider = box(canvasObj, "Volume", {400, 300}, {200, 30})->addComponent<engine::Slider>();
    slider->setRange(0, 10);
    std::vector<float> values;
    slider->onValueChanged.addListener([&](float v) { values.push_back(v); });
    // Track from x = 300 to 500.
    press({350, 300});
    // (350 - 300) / 200 of the range 0 to 10 is 2.5.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f) << "the press sets the value at once";
    moveTo({450, 310});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    // The point is far outside the slider in both directions, but the drag began on it and stays
    // with it until the release.
    moveTo({700, 500});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "beyond the end of the track: the maximum";
    moveTo({100, 300});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    release({100, 300});
    // The release at the last position adds no entry, as the value did not change.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));

    slider->wholeNumbers = true;
    slider->direction = engine::Slider::Direction::RightToLeft;
    press({362, 300});
    release({362, 300});
    // Measured from the right end, (500 - 362) / 200 * 10 = 6.9, which rounds to 7.
    EXPECT_FLOAT_EQ(slider->value(), 7.0f) << "right to left, rounded";
}

TEST_F(WidgetPointerTest, WheelScrollsTheViewUnderThePointerPastTheWidgetsInIt) {
    auto* view = box(canvasObj, "List", {400, 300}, {200, 200});
    auto* contentObj = view->createChild("Content");
    auto* content = contentObj->addComponent<engine::RectTransform>();
    // Stretched across the view's width and hung from its top edge, so anchoredPosition.y is 0 at
    // the top and grows as the view scrolls down.
    content->setAnchorMin({0, 1});
    content->setAnchorMax({1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 600});
    content->setAnchoredPosition({0, 0});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    scroll->content = content;
    // A row with a button and a hover trigger at y = 350 (the content's centre is at y = 100, and
    // box() measures from 300): neither takes the wheel.
    auto* row = box(contentObj, "Row", {400, 550}, {180, 50});
    row->addComponent<engine::Button>();
    row->addComponent<engine::EventTrigger>();
    box(canvasObj, "Elsewhere", {700, 300}, {100, 100});
    // Makes sure the row really is the object hit, or the first wheel step would not show the
    // wheel passing through it.
    ASSERT_EQ(events.raycast({400, 350}).object, row);

    wheel({400, 350}, {0, -2});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 80.0f) << "two notches down, 40 each";
    // The row has moved up with the content by now, so the pointer is over the view itself.
    wheel({400, 350}, {0, 1});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 40.0f);
    // Five notches up from 40 would give -160, which is held at 0.
    wheel({400, 350}, {0, 5});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "stops at the top";
    wheel({400, 350}, {0, -50});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f) << "stops at the bottom (600 - 200)";
    wheel({700, 300}, {0, 3});
    // Had the view taken these three notches, it would stand at 280.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f) << "the wheel over another widget";
    scroll->setEnabled(false);
    wheel({400, 350}, {0, 3});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f) << "a disabled view does not scroll";
}

TEST_F(WidgetPointerTest, CanvasScalerFitsTheReferenceLayoutToEveryWindowShape) {
    auto* scaler = canvasObj->addComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // A corner button anchored top-right, 44 units in from both edges.
    auto* btn = box(canvasObj, "Btn_More", {0, 0}, {44, 44});
    auto* rt = btn->getComponent<engine::RectTransform>();
    rt->setAnchorMin({1, 1});
    rt->setAnchorMax({1, 1});
    // Replaces the position box() worked out from the canvas centre.
    rt->setAnchoredPosition({-44, -44});
    using M = engine::CanvasScaler::MatchMode;
    struct Case {
        float w, h;
        M mode;
        float match;
        float scale, canvasW, canvasH;
    };
    // For 800 x 600 the ratios to the reference are 0.625 and 0.8333: Expand takes the smaller,
    // Shrink the larger. The canvas size is the window divided by the scale, as in 600 / 0.625 =
    // 960. A match of 1 follows the height alone.
    const Case cases[] = {
        {1280, 720, M::Expand, 0, 1, 1280, 720},
        {800, 600, M::Expand, 0, 0.625f, 1280, 960},
        {2560, 1080, M::Expand, 0, 1.5f, 1706.667f, 720},
        {800, 600, M::Shrink, 0, 0.8333333f, 960, 720},
        {2560, 1080, M::MatchWidthOrHeight, 1, 1.5f, 1706.667f, 720},
        // Half way on a log scale: sqrt(2 * 1.5).
        {2560, 1080, M::MatchWidthOrHeight, 0.5f, 1.7320508f, 1478.0f, 623.54f},
    };
    for (const Case& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        app.input().setScreenSize(c.w, c.h);
        // The new scale and canvas size are read only after a frame has applied them.
        app.advance(kDt);
        const std::string what = std::to_string(int(c.w)) + "x" + std::to_string(int(c.h));
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4) << what;
        auto* crt = canvasObj->getComponent<engine::RectTransform>();
        EXPECT_NEAR(crt->width(), c.canvasW, 0.5) << what;
        EXPECT_NEAR(crt->height(), c.canvasH, 0.5) << what;
        // The anchored button keeps its place at the top-right corner, scaled with the canvas.
        EXPECT_EQ(events.raycast({c.w - 44 * c.scale, c.h - 44 * c.scale}).object, btn) << what;
        // The button covers 22 to 66 units from each edge, so 80 units in misses it, and nothing
        // else there takes hits.
        EXPECT_EQ(events.raycast({c.w - 80 * c.scale, c.h - 80 * c.scale}).object, nullptr) << what;
    }
    // A resize is followed by the first hit test of the next frame, before any update.
    app.input().setScreenSize(800, 600);
    scaler->screenMatchMode = M::Expand;
    // No frame has run since the resize, so the hit test itself must bring the layout up to date,
    // with 0.625 as the new scale.
    EXPECT_EQ(events.raycast({800 - 44 * 0.625f, 600 - 44 * 0.625f}).object, btn);
}

} // namespace
} // namespace uitest
