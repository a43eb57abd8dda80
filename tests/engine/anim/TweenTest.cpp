/*
 * Checks scale tweens and the Animator component by stepping an Application through chosen time
 * slices and reading the state after each one. Time moves only through advance(), so the expected
 * values can be worked out from the easing curve or from a frame count. The tween tests act on the
 * local scale of one object, while the Animator tests add the component to that same object and
 * drive it with triggers, bools and transitions.
 */
#include "engine/anim/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TweenRunner.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
// Members are initialised in declaration order: the scene comes from app and the popup from the
// scene. gtest builds a new fixture for each test, so no tween or component carries over.
struct TweenTest : ::testing::Test {
    Application app;
    Scene& scene = app.scenes().createEmptyScene("t");
    GameObject* popup = scene.createObject("Popup");
};
} // namespace

TEST_F(TweenTest, PopupScalesInWithEaseInOutSineOverTwoTenths) {
    popup->transform().setLocalScale({0, 0, 0});
    int done = 0;
    Tween::openPopup(*popup, [&] { ++done; });
    EXPECT_EQ(popup->transform().localScale(), Vector3(0, 0, 0)) << "nothing happens before a frame passes";
    app.advance(0.05f);
    // The curve is (1 - cos(pi * t)) / 2 with t = 0.05 / 0.2 = 0.25. It is symmetric, so t = 0.75
    // gives 1 - quarter, about 0.854.
    const float quarter = (1 - std::cos(mathf::kPi * 0.25f)) / 2; // 0.146, well under the linear 0.25
    EXPECT_NEAR(popup->transform().localScale().x, quarter, 1e-5f);
    app.advance(0.05f);
    EXPECT_NEAR(popup->transform().localScale().y, 0.5f, 1e-5f);
    app.advance(0.05f);
    EXPECT_NEAR(popup->transform().localScale().z, 1 - quarter, 1e-5f);
    EXPECT_EQ(done, 0);
    app.advance(0.05f);
    // Compared exactly: the last step must land on the target itself, not on a rounded point of
    // the curve.
    EXPECT_EQ(popup->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::isTweening(*popup));
}

TEST_F(TweenTest, StartScaleSetAfterStartingIsUsed) {
    // The cue screen starts the tween and sets the start scale (1, 0, 0) in the same breath.
    Tween::openPopup(*popup);
    // The start scale is read when the first frame passes, not in openPopup. So x runs from 1 to 1
    // and stays put, while y is halfway from 0 to 1.
    popup->transform().setLocalScale({1, 0, 0});
    app.advance(0.1f);
    EXPECT_NEAR(popup->transform().localScale().x, 1.0f, 1e-6f);
    EXPECT_NEAR(popup->transform().localScale().y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, NewTweenReplacesTheRunningOneAndAHideWinsOverAScaleIn) {
    popup->transform().setLocalScale({0, 0, 0});
    Tween::openPopup(*popup);
    app.advance(0.1f);
    Tween::scaleTo(*popup, {2, 2, 2}, 0.2f);
    app.advance(0.1f);
    // Halfway through the second tween: 0.5 + (2 - 0.5) * 0.5 = 1.25.
    EXPECT_NEAR(popup->transform().localScale().x, 1.25f, 1e-5f) << "the second tween starts from 0.5";
    app.advance(0.1f);
    EXPECT_EQ(popup->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(popup->getComponents<TweenRunner>().size(), 1u);

    popup->transform().setLocalScale({0, 0, 0});
    Tween::openPopup(*popup);
    app.advance(0.05f);
    popup->transform().setLocalScale({0, 0, 0}); // closed again before the scale-in finished
    // 0.05 + 0.2 passes the tween's full 0.2 s, so its final step must not write the scale either.
    app.advance(0.2f);
    EXPECT_EQ(popup->transform().localScale(), Vector3(0, 0, 0))
        << "the tween must not reopen a closed pop-up";
}

TEST_F(TweenTest, AnimatorRecordsCallsAndKeepsParameters) {
    auto* a = popup->addComponent<Animator>();
    a->setTrigger("m1");
    a->setTrigger("d1");
    a->setBool("highlight", true);
    a->play("WinningCrownAnim");
    EXPECT_TRUE(a->getBool("highlight"));
    EXPECT_FALSE(a->getBool("search"));
    EXPECT_TRUE(a->isTriggerSet("m1"));
    EXPECT_EQ(a->currentState(), "WinningCrownAnim");
    // Two triggers, one bool and one play, in call order; the reads above add no entry.
    ASSERT_EQ(a->calls().size(), 4u);
    EXPECT_EQ(a->calls()[1].kind, "trigger");
    EXPECT_EQ(a->calls()[1].name, "d1");
    EXPECT_EQ(a->calls()[2].value, 1.0f);

    // No trigger and no source state are given, so the bool alone moves the animator out of the
    // played state, at once and without a frame.
    a->transitions.push_back({"", "win", true, "Win"});
    a->setBool("win", true);
    EXPECT_EQ(a->currentState(), "Win");
    a->setEnabled(false);
    EXPECT_FALSE(a->enabled());
}

TEST_F(TweenTest, AnimatorLeavesAStateWhoseClipEndsAfterItsTime) {
    auto* a = popup->addComponent<Animator>();
    a->transitions.push_back({"k1", "", true, "Show"});
    a->transitions.push_back({"", "", true, "Hidden", "Show", 2.0f});
    a->setTrigger("k1");
    EXPECT_EQ(a->currentState(), "Show");
    // 110 frames are 1.83 s and 15 more make 2.08 s, which keeps both checks clear of rounding
    // around the 2 s limit.
    for (int i = 0; i < 110; ++i)
        app.advance(1.0f / 60);
    EXPECT_EQ(a->currentState(), "Show") << "1.8 s in";
    for (int i = 0; i < 15; ++i)
        app.advance(1.0f / 60);
    EXPECT_EQ(a->currentState(), "Hidden");
    a->setTrigger("k1"); // shown again, and the clock starts over
    // One second after the second trigger; a clock still running from the first would be past 3 s
    // and have hidden it again.
    for (int i = 0; i < 60; ++i)
        app.advance(1.0f / 60);
    EXPECT_EQ(a->currentState(), "Show");
}
