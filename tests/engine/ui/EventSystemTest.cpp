/*
 * Sends pointer events through the UI event system and checks which element receives them and in
 * what order. Tests place boxes by screen position in pixels with y pointing up, then press, move
 * and release through the fixture. Bound calls write to the fixture's log, so one comparison
 * covers the receiver, the argument and the order. Raycasts also serve as checks that the pointer
 * is over the intended element before a result is blamed on something else. The last tests cover
 * the answer given to the 3D pick and a canvas seen through a camera.
 */
#include "UiFixture.h"

#include "engine/input/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

using namespace engine;
using uitest::UiFixture;

namespace {

struct EventSystemTest : UiFixture {
    std::vector<std::string> log;
    /// A bound call that records "<tag>:<argument>", as the loader's binding would hand it over.
    BoundCall recorder(std::string tag, std::string storedArg = {}) {
        // A stored argument, when there is one, replaces the value the event passes. A slider's
        // bound call can thus log "changed:0.25" from the event, while a trigger with the stored
        // "2" logs that whatever it is handed.
        return [this, tag, storedArg](const std::string& value) {
            log.push_back(tag + ":" + (storedArg.empty() ? value : storedArg));
        };
    }
    Button* button(GameObject* parent, const std::string& name, Vector2 at) {
        auto* b = box(parent, name, at)->addComponent<Button>();
        // The name is stored as the argument, so the log tells which button was clicked.
        b->onClick.call = recorder("click", name);
        return b;
    }
};

} // namespace

TEST_F(EventSystemTest, TopmostTargetWinsAndHiddenOrInactiveElementsReceiveNothing) {
    // Covers x from 150 to 650 and y from 150 to 450, so it lies behind Front, Inner and the
    // Dialog's centre. It is the expected answer whenever one of those drops out.
    box(canvasObj, "Back", {400, 300}, {500, 300});
    auto* front = box(canvasObj, "Front", {400, 300});
    auto* inner = box(front, "Inner", {400, 300}, {20, 20});
    // A second overlay canvas created earlier in the hierarchy but with a higher sorting order.
    auto* popupObj = scene.createObject("Popup");
    auto* popup = popupObj->addComponent<Canvas>();
    // Centred inside Back's right part, so at (600, 300) the two canvases compete and the order
    // between canvases decides.
    auto* dialog = box(popupObj, "Dialog", {600, 300});

    auto hitName = [&](Vector2 p) {
        GameObject* g = events.raycast(p).object;
        return g ? g->name() : std::string("-");
    };
    EXPECT_EQ(hitName({400, 300}), "Inner") << "the deepest, last drawn element is on top";
    // Inner is 20 wide and ends at x = 410, so this point is on Front alone.
    EXPECT_EQ(hitName({440, 300}), "Front");
    EXPECT_EQ(hitName({520, 300}), "Back");
    EXPECT_EQ(hitName({700, 500}), "-");

    inner->getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(hitName({400, 300}), "Front")
        << "an image that is not a raycast target is transparent to the pointer";

    front->transform().setLocalScale({0, 0, 0});
    // Made a target again so that Inner would win if the zero scale of its parent did not reach
    // it.
    inner->getComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(hitName({400, 300}), "Back") << "a zero-scale panel and its children receive nothing";
    front->transform().setLocalScale({1, 1, 1});

    front->setActive(false);
    EXPECT_EQ(hitName({400, 300}), "Back") << "an inactive panel and its children receive nothing";
    front->setActive(true);
    // The point tested next is outside Inner, which stays enabled and would still be hit at its
    // own place. Disabling an image does not hide the children as deactivating the object does.
    front->getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(hitName({440, 300}), "Back") << "a disabled image is not hit";

    EXPECT_EQ(hitName({600, 300}), "Dialog") << "the popup canvas was added later, so it draws on top";
    // Read again by the next raycast: no rebuild or frame is needed between changing the order and
    // asking.
    popup->sortingOrder = -1;
    EXPECT_EQ(hitName({600, 300}), "Back") << "a lower sorting order puts the popup canvas below";
    popup->sortingOrder = 5;
    EXPECT_EQ(hitName({600, 300}), "Dialog");
    dialog->transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(hitName({600, 300}), "Back");
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenPressAndReleaseAreOnIt) {
    auto* more = button(canvasObj, "more", {200, 300});
    button(canvasObj, "light", {600, 300});

    tap({200, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"click:more"})) << "the bound call gets the button's argument";
    log.clear();

    press({200, 300});
    moveTo({600, 300});
    // The release is over a button, but not the one that took the press. A click needs both on the
    // same one.
    release({600, 300});
    EXPECT_TRUE(log.empty()) << "pressing one button and releasing on another clicks neither";

    press({200, 300});
    moveTo({210, 300});
    release({210, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"click:more"}))
        << "a small slide inside the button still clicks";
    log.clear();

    press({200, 300});
    release({50, 50});
    EXPECT_TRUE(log.empty()) << "released outside every button";

    more->setInteractable(false);
    tap({200, 300});
    EXPECT_TRUE(log.empty()) << "a button that is not interactable does not click";
    // Restored before hiding the button, so that the next missing click can be due to the scale
    // alone.
    more->setInteractable(true);
    more->gameObject().transform().setLocalScale({0, 0, 0});
    tap({200, 300});
    EXPECT_TRUE(log.empty()) << "a hidden (zero-scale) button does not click";

    more->gameObject().transform().setLocalScale({1, 1, 1});
    std::vector<std::string> listened;
    more->onClick.addListener([&] { listened.push_back("code"); });
    tap({200, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"click:more"}));
    EXPECT_EQ(listened, (std::vector<std::string>{"code"}))
        << "listeners added in code run after the bound call";
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClicks) {
    button(canvasObj, "ok", {400, 300});
    app.input().pointerDown({400, 300});
    // Both events are queued before the single advance. Looking only at whether the pointer is
    // down when the frame runs would miss the press entirely.
    app.input().pointerUp({400, 300});
    app.advance(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"click:ok"}));
}

TEST_F(EventSystemTest, ClickOnALabelReachesTheButtonBelowIt) {
    auto* b = button(canvasObj, "leave", {400, 300});
    auto* label = b->gameObject().createChild("Label");
    label->addComponent<RectTransform>()->setSize({80, 30});
    label->addComponent<Text>()->setText("Leave");
    // Makes sure the label is what the pointer meets. It has no click handler of its own, so the
    // click has to travel up to its parent, the button.
    ASSERT_EQ(events.raycast({400, 300}).object, label);
    tap({400, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"click:leave"}));
}

TEST_F(EventSystemTest, EventTriggerSeesEnterDownDragUpExitInOrder) {
    auto* stick = box(canvasObj, "Stick", {400, 300}, {100, 300});
    auto* t = stick->addComponent<EventTrigger>();
    t->pointerEnter.call = recorder("enter");
    t->pointerDown.call = recorder("down");
    t->beginDrag.call = recorder("beginDrag");
    t->drag.call = recorder("drag");
    t->pointerUp.call = recorder("up");
    t->endDrag.call = recorder("endDrag");
    t->pointerExit.call = recorder("exit");
    t->pointerClick.call = recorder("click");

    press({400, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"enter:", "down:"}));
    // 4 px from the press, which is still within the drag threshold.
    moveTo({400, 296});
    EXPECT_EQ(log.size(), 2u) << "no drag before the pointer moved past the threshold";
    // 20 px from the press. Passing the threshold raises beginDrag and the first drag from the
    // same move, and the next move adds the second drag.
    moveTo({400, 280});
    moveTo({400, 270});
    app.advance(kDt); // held still: no drag event
    // Release order is up, click, endDrag, exit. The click survives the drag because the same
    // object took the press and the drag, unlike a button inside a scroll view. The exit comes
    // although the pointer never left: once released, it hovers over nothing.
    release({400, 270});
    EXPECT_EQ(log, (std::vector<std::string>{"enter:", "down:", "beginDrag:", "drag:", "drag:", "up:",
                                             "click:", "endDrag:", "exit:"}));
}

TEST_F(EventSystemTest, DraggingOutOfAHoverTargetExitsIt) {
    auto* panel = box(canvasObj, "Panel", {400, 300});
    auto* t = panel->addComponent<EventTrigger>();
    t->pointerEnter.call = recorder("enter");
    t->pointerExit.call = recorder("exit");
    press({400, 300});
    // Hover is followed while the pointer is held, so leaving raises exit without waiting for the
    // release, and coming back raises enter again.
    moveTo({700, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"enter:", "exit:"}));
    moveTo({400, 300});
    release({400, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"enter:", "exit:", "enter:", "exit:"}));
}

TEST_F(EventSystemTest, SliderValueFollowsThePointerAlongItsRect) {
    // 200 px wide, from x = 300 to x = 500.
    auto* obj = box(canvasObj, "StickSlider", {400, 300}, {200, 40});
    // Added before the trigger on purpose: handlers on one object run in component order, and the
    // log below expects the slider's change ahead of the trigger's down call.
    auto* slider = obj->addComponent<Slider>();
    auto* trigger = obj->addComponent<EventTrigger>();
    trigger->pointerDown.call = recorder("GetValueFromSlider", "0");
    trigger->pointerUp.call = recorder("GetValueFromSlider", "2");
    std::vector<float> values;
    slider->onValueChanged.addListener([&](float v) { values.push_back(v); });
    slider->onValueChanged.call = recorder("changed");

    press({350, 300});
    // The pointer is 50 px along the 200 px track: 50 / 200 = 0.25. Two more pixels add 0.01, with
    // no threshold to cross first.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f) << "a press on the track jumps to the pointer";
    moveTo({352, 300});
    EXPECT_NEAR(slider->value(), 0.26f, 1e-5f) << "sliders drag from the first pixel";
    moveTo({450, 300});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    moveTo({900, 300});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "beyond the end clamps";
    // The pointer is far outside the rect, yet the release goes to the object that took the press,
    // so the trigger still logs its up call.
    release({900, 300});
    // One change for the press and one for each of the three moves. The release is at the place of
    // the last move and adds none.
    EXPECT_EQ(values.size(), 4u);
    ASSERT_GE(log.size(), 3u);
    // Components hear the press in the order they sit on the object: the slider first.
    EXPECT_EQ(log[0], "changed:0.25") << "the bound value-changed call is handed the value";
    EXPECT_EQ(log[1], "GetValueFromSlider:0");
    EXPECT_EQ(log.back(), "GetValueFromSlider:2");

    slider->setRange(0, 10);
    slider->wholeNumbers = true;
    // Rounded to 3. The later 3.2 also rounds to 3, and the comparison is made on the rounded
    // value, so no event follows.
    slider->setValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    values.clear();
    slider->setValue(3.2f);
    EXPECT_TRUE(values.empty()) << "setting the same value raises nothing";
}

TEST_F(EventSystemTest, ScrollViewDragCancelsTheClickOfAButtonInside) {
    auto* view = box(canvasObj, "Scroll", {400, 300}, {200, 200});
    auto* contentObj = view->createChild("Content");
    auto* content = contentObj->addComponent<RectTransform>();
    content->setAnchorMin({0, 1});
    content->setAnchorMax({1, 1});
    // Anchored and pivoted at the top edge, so an anchored y of 0 is the top of the list and a
    // growing y moves the content up. With 600 px of content in a 200 px view, y runs from 0 to
    // 400.
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 600});
    content->setAnchoredPosition({0, 0});
    auto* scroll = view->addComponent<ScrollRect>();
    scroll->content = content;
    auto* cell = contentObj->createChild("Cell");
    auto* cellRt = cell->addComponent<RectTransform>();
    cellRt->setSize({100, 50});
    // The content's top edge is the view's top (y = 400) and its centre is at y = 100; the cell sits
    // 250 above that, at y = 350.
    cellRt->setAnchoredPosition({0, 250});
    cell->addComponent<Image>();
    cell->addComponent<Button>()->onClick.call = recorder("cell");
    ASSERT_EQ(events.raycast({400, 350}).object, cell);

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    press({400, 350});
    // The content has not moved yet: scrolling is measured from this point, not from the press.
    // The next move is therefore worth 470 - 370 = 100.
    moveTo({400, 370}); // past the threshold: the drag begins here
    moveTo({400, 470});
    // Press and release are both on the cell, so without the drag this would be a click. That
    // leaves the scroll view's claim on the drag as the reason for the empty log.
    ASSERT_EQ(events.raycast({400, 470}).object, cell) << "the cell moved up with the content";
    release({400, 470});
    EXPECT_TRUE(log.empty()) << "the drag belonged to the scroll view, so the cell does not click";
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100.0f);
    // 1 is the top and 0 the end: 1 - 100 / 400 = 0.75.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);

    press({400, 300});
    moveTo({400, 320});
    // Asks for 580 more on top of 100, well past the 400 the content can travel.
    moveTo({400, 900});
    release({400, 900});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f) << "the content stops at its end";
    scroll->scrollToTop();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);

    scroll->setEnabled(false);
    press({400, 350});
    moveTo({400, 370});
    moveTo({400, 470});
    // The cell stayed at y = 350 and reaches up to 375, so this release misses it and logs
    // nothing. The one entry checked below comes from the tap.
    release({400, 470});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "a disabled scroll view does not move";
    tap({400, 350});
    EXPECT_EQ(log, (std::vector<std::string>{"cell:"}));
}

TEST_F(EventSystemTest, InputFieldFocusesOnPressAndEndsEditWhenPressedElsewhere) {
    auto* obj = box(canvasObj, "NameInput", {400, 300}, {300, 60});
    auto* field = obj->addComponent<InputField>();
    field->characterLimit = 5;
    field->onEndEdit.call = recorder("endEdit");
    field->onValueChanged.call = recorder("changed");
    box(canvasObj, "Elsewhere", {400, 100});

    // Ignored without an event as well: the log checked further down starts with the first focused
    // input.
    field->typeText("x");
    EXPECT_EQ(field->text(), "") << "typing reaches only a focused field";
    tap({400, 300});
    EXPECT_TRUE(field->isFocused());
    // The whole text is one change, cut to the limit before the event is raised, so the log holds
    // a single "changed:abcde".
    field->typeText("abcdefg");
    EXPECT_EQ(field->text(), "abcde") << "the character limit holds while typing";
    field->backspace();
    tap({400, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"changed:abcde", "changed:abcd", "endEdit:abcd"}));
    log.clear();

    // Focus can be given from code without a pointer. The edit then ends with an endEdit event
    // even though the text did not change.
    field->activateInputField();
    press({750, 550}); // nothing there
    release({750, 550});
    EXPECT_FALSE(field->isFocused()) << "pressing on nothing ends the edit too";
    EXPECT_EQ(log, (std::vector<std::string>{"endEdit:abcd"}));

    field->setInteractable(false);
    tap({400, 300});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(EventSystemTest, InputFieldContentTypesFilterText) {
    auto* field = box(canvasObj, "F", {400, 300})->addComponent<InputField>();
    struct Case {
        InputField::ContentType type;
        std::string in, out;
    };
    // The numeric and address filters depend on position: a minus is kept only at the front, and
    // only the first point or @ survives. Other unwanted characters are dropped while the rest of
    // the text stays.
    const Case cases[] = {
        {InputField::ContentType::Standard, "Hé llo!", "Hé llo!"},
        {InputField::ContentType::IntegerNumber, "-12a-3", "-123"},
        {InputField::ContentType::DecimalNumber, "1.2.5x", "1.25"},
        {InputField::ContentType::Pin, "12 34", "1234"},
        {InputField::ContentType::Alphanumeric, "ab_c9!", "abc9"},
        {InputField::ContentType::EmailAddress, "a@b@c.d", "a@bc.d"},
    };
    for (const auto& c : cases) {
        // Set before the text, since the filter is applied as the text goes in.
        field->contentType = c.type;
        field->setText(c.in);
        EXPECT_EQ(field->text(), c.out) << c.in;
    }
    field->contentType = InputField::ContentType::Password;
    field->setText("sécret");
    // Six stars for six characters. The é takes two bytes in UTF-8, so masking by bytes would give
    // seven.
    EXPECT_EQ(field->displayText(), "******");
}

TEST_F(EventSystemTest, PressOnUiIsKeptFromCollidersAndDestroyedTargetsAreSafe) {
    auto* panel = box(canvasObj, "Panel", {400, 300});
    auto* t = panel->addComponent<EventTrigger>();
    // Destroys the panel from inside its own handler, while the event system is still delivering
    // the press to it.
    t->pointerDown.call = [&](const std::string&) { GameObject::destroy(panel); };
    t->pointerUp.call = recorder("up");
    // The pointer handler's answer is what the application uses to skip the 3D pick.
    app.input().pointerDown({400, 300});
    // Runs the input part of a frame by hand, because advance does not hand back the result of
    // process. Events are read between beginFrame and endFrame.
    app.input().beginFrame();
    EXPECT_TRUE(events.process(app.input()));
    app.input().endFrame();
    app.advance(kDt); // end of frame: the panel is destroyed while still pressed
    EXPECT_EQ(scene.find("Panel"), nullptr);
    // The event system still had the panel as its pressed object when it was freed. The release
    // must not be sent through that old pointer.
    release({400, 300});
    EXPECT_TRUE(log.empty()) << "the destroyed widget gets no release";

    app.input().pointerDown({50, 50});
    app.input().beginFrame();
    EXPECT_FALSE(events.process(app.input())) << "a press on empty screen goes on to the colliders";
    app.input().endFrame();
    // Ends the press that was opened by hand, so the pointer is not left down.
    release({50, 50});
}

TEST_F(EventSystemTest, CameraCanvasMapsScreenPointsThroughItsCamera) {
    // A top-down orthographic camera: 10 world units tall over 600 px.
    auto* camObj = scene.createObject("UiCamera");
    camObj->transform().setPosition({0, 20, 0});
    camObj->transform().setEulerAngles({90, 0, 0});
    auto* cam = camObj->addComponent<Camera>();
    // Half the visible height: 5 gives 10 units, so one world unit covers 60 px.
    cam->orthographicSize = 5;
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    // Called once the mode, camera and distance are set and before the marker is placed, so the
    // canvas has its new size and pose when box positions a child in it.
    canvas->updateRootRect();
    auto* marker = box(canvasObj, "Marker", {500, 300}, {40, 40});
    EXPECT_EQ(events.raycast({500, 300}).object, marker);
    // The marker covers x from 480 to 520, so the screen centre is empty.
    EXPECT_EQ(events.raycast({400, 300}).object, nullptr);

    auto* rt = canvasObj->getComponent<RectTransform>();
    Vector2 local;
    ASSERT_TRUE(rt->screenPointToLocalPoint({460, 330}, cam, local));
    // Local points are in canvas pixels from the pivot at the screen centre (400, 300), not in
    // world units: 460 - 400 = 60 and 330 - 300 = 30.
    EXPECT_NEAR(local.x, 60, 1e-3);
    EXPECT_NEAR(local.y, 30, 1e-3);
    auto corners = marker->getComponent<RectTransform>()->worldCorners();
    // The way back, from world to screen. Corner 0 is the lower left, half of 40 px from the
    // centre on each axis: 500 - 20 = 480 and 300 - 20 = 280.
    Vector2 bl = RectTransform::worldToScreenPoint(cam, corners[0]);
    EXPECT_NEAR(bl.x, 480, 1e-2);
    EXPECT_NEAR(bl.y, 280, 1e-2);
}
