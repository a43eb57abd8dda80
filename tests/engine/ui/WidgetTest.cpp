/*
 * Builds small widget trees on the fixture's canvas and compares sizes, corners and text metrics
 * with values worked out by hand. Rectangle and text results are read straight after a setter,
 * whereas canvas scaling and the vertical layout are read after app.advance has run a frame. The
 * line renderer case needs no canvas and hangs its component on a plain scene object.
 */
#include "UiFixture.h"

#include "engine/ui/LineRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiFixture;

namespace {
struct WidgetTest : UiFixture {};
} // namespace

TEST_F(WidgetTest, OverlayCanvasFillsTheScreenInPixels) {
    auto* rt = canvasObj->getComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_FLOAT_EQ(rt->width(), 800);
    EXPECT_FLOAT_EQ(rt->height(), 600);
    auto c = rt->worldCorners();
    // Corner 0 is the bottom-left, 1 the top-left and 2 the top-right, so 0 and 2 together pin
    // down the whole rectangle.
    EXPECT_EQ(c[0], Vector3(0, 0, 0));
    EXPECT_EQ(c[2], Vector3(800, 600, 0));

    // Size and corners use different units: at factor 2 a 1000 pixel wide screen is 1000 / 2 = 500
    // units wide, yet the top-right corner is still at 1000, 500.
    canvas->scaleFactor = 2;
    app.input().setScreenSize(1000, 500);
    app.advance(kDt);
    EXPECT_FLOAT_EQ(rt->width(), 500) << "canvas units are pixels divided by the scale factor";
    c = rt->worldCorners();
    EXPECT_EQ(c[2], Vector3(1000, 500, 0));
}

TEST_F(WidgetTest, AnchoredPositionSizeAndCorners) {
    auto* panel = canvasObj->createChild("Panel");
    auto* rt = panel->addComponent<RectTransform>();
    // Anchored to the canvas's top-right corner, pivot at its own top-right.
    rt->setAnchorMin({1, 1});
    rt->setAnchorMax({1, 1});
    rt->setPivot({1, 1});
    rt->setSize({200, 100});
    // The anchor is the canvas corner (800, 600), so the offset puts the pivot at (790, 580). The
    // rectangle hangs left and down from there, which gives 790 - 200 = 590 and 580 - 100 = 480
    // for the bottom-left.
    rt->setAnchoredPosition({-10, -20});
    auto c = rt->worldCorners();
    EXPECT_EQ(c[0], Vector3(590, 480, 0)); // bottom-left
    EXPECT_EQ(c[2], Vector3(790, 580, 0)); // top-right
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -20));

    // With the pivot at the right edge, the extra 100 units go to the left.
    rt->setWidth(300);
    EXPECT_FLOAT_EQ(rt->width(), 300);
    EXPECT_FLOAT_EQ(rt->height(), 100) << "setting the width keeps the height";
    EXPECT_EQ(rt->worldCorners()[2], Vector3(790, 580, 0)) << "the pivot corner stays put";

    rt->setAnchoredPosition3D({5, 6, 7});
    EXPECT_EQ(panel->transform().localPosition().z, 7.0f);
    EXPECT_EQ(rt->anchoredPosition3D(), Vector3(5, 6, 7));
    // Moving the transform directly is seen by the anchored position.
    panel->transform().setLocalPosition(panel->transform().localPosition() + Vector3{1, 0, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(6, 6));

    // A child stretched over the panel follows its size, and keeps its anchored position when the panel
    // resizes.
    auto* child = panel->createChild("Fill");
    auto* crt = child->addComponent<RectTransform>();
    crt->setAnchorMin({0, 0});
    crt->setAnchorMax({1, 1});
    // With anchors at opposite corners of the parent, the size delta is added to the parent's
    // size: 300 - 20 = 280 here, and 100 - 20 = 80 after the panel shrinks.
    crt->setSizeDelta({-20, -20});
    crt->setAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(crt->width(), 280);
    rt->setWidth(100);
    EXPECT_FLOAT_EQ(crt->width(), 80);
    EXPECT_EQ(crt->anchoredPosition(), Vector2(0, 0));
    auto cc = crt->worldCorners();
    auto pc = rt->worldCorners();
    EXPECT_NEAR(cc[0].x - pc[0].x, 10, 1e-4) << "the stretched child stays inset by 10 on each side";
    EXPECT_NEAR(pc[2].x - cc[2].x, 10, 1e-4);
}

TEST_F(WidgetTest, TextPreferredWidthUsesTheFixedMetric) {
    auto* t = canvasObj->createChild("Msg")->addComponent<Text>();
    t->fontSize = 20;
    struct Case {
        const char* text;
        float width, height;
    };
    // Width is the longest line's code points times 11 at size 20, and height is 24 per line.
    // "ab\nabcd" therefore gives 4 * 11 = 44 by 2 * 24 = 48, while empty text takes no height at
    // all.
    const Case cases[] = {
        {"", 0, 0},
        {"You are Breaking!", 17 * 11.0f, 24},
        {"ab\nabcd", 4 * 11.0f, 48},
        {"é€", 2 * 11.0f, 24}, // code points, not bytes
    };
    for (const auto& c : cases) {
        t->setText(c.text);
        EXPECT_FLOAT_EQ(t->preferredWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(t->preferredHeight(), c.height) << c.text;
    }
}

TEST_F(WidgetTest, LineRendererPoints) {
    auto* line = scene.createObject("CueLine")->addComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0u);
    line->setPositionCount(2);
    line->setPosition(0, {1, 6, 2});
    line->setPosition(1, {4, 6, -1});
    line->setPosition(5, {9, 9, 9}); // outside: ignored
    EXPECT_EQ(line->getPosition(1), Vector3(4, 6, -1));
    // Reading an index past the end yields the zero vector instead of failing.
    EXPECT_EQ(line->getPosition(5), Vector3(0, 0, 0));
    line->setPositionCount(3);
    EXPECT_EQ(line->getPosition(0), Vector3(1, 6, 2)) << "growing keeps the points";
    EXPECT_EQ(line->getPosition(2), Vector3(0, 0, 0));
    line->setPositionCount(0);
    EXPECT_EQ(line->positions().size(), 0u);
    line->setWidth(0.05f);
    EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.05f);
}

TEST_F(WidgetTest, VerticalLayoutStacksChildrenByTheEndOfTheFrame) {
    auto* list = canvasObj->createChild("Content");
    auto* lrt = list->addComponent<RectTransform>();
    lrt->setSize({300, 100});
    lrt->setPivot({0.5f, 1});
    auto* layout = list->addComponent<VerticalLayoutGroup>();
    layout->paddingLeft = 10;
    layout->paddingRight = 20;
    layout->paddingTop = 5;
    layout->spacing = 4;
    layout->childControlHeight = true;
    layout->childControlWidth = true;
    // Without forced expansion a bar keeps its text's preferred width instead of filling the 300 -
    // 10 - 20 = 270 units between the paddings.
    layout->childForceExpandWidth = false;
    layout->fitHeight = true;

    std::vector<RectTransform*> bars;
    for (const char* msg : {"hello", "a longer line", "x"}) {
        auto* bar = list->createChild(msg);
        bars.push_back(bar->addComponent<RectTransform>());
        auto* t = bar->addComponent<Text>();
        t->fontSize = 10;
        t->setText(msg);
    }
    // Switched off before the frame runs, so the layout pass already sees two active bars out of
    // three.
    list->child(1)->setActive(false);
    app.advance(kDt);

    // Heights 12 each; the inactive bar takes no room.
    EXPECT_FLOAT_EQ(lrt->height(), 5 + 12 + 4 + 12);
    // Size 10 gives 5.5 per character, so "hello" is 27.5 wide.
    EXPECT_FLOAT_EQ(bars[0]->width(), 5 * 5.5f);
    auto top0 = bars[0]->worldCorners()[1]; // top-left
    auto top2 = bars[2]->worldCorners()[1];
    auto listTop = lrt->worldCorners()[1];
    EXPECT_NEAR(top0.x - listTop.x, 10, 1e-4);
    EXPECT_NEAR(listTop.y - top0.y, 5, 1e-4);
    // One bar of 12 plus one gap of 4 makes 16; a slot kept for the inactive bar would make it 32.
    EXPECT_NEAR(top0.y - top2.y, 16, 1e-4);
}
