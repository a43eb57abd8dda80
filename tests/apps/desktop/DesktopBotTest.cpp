#ifdef TABRIX_DESKTOP_TESTS
// The window bot's ball in hand, through the pointer alone: its press must pick the cue ball up
// and its drop put the ball down on the cloth before it aims, whatever the screen's size and
// wherever the ball lies (by a cushion, beside a pocket).
#include "apps/desktop/DesktopBot.h"
#include "apps/desktop/PracticeSession.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/GameTypes.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/table/CueBall.h"

#include <gtest/gtest.h>

#include <string>

namespace fetest {
namespace {

using engine::Vector3;
using game::CueBallMoveHandler;

struct Screen {
    int width, height;
};

class BotBallInHand : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        hooks_ = desktop::practiceHooks();
        app_.input().setScreenSize(static_cast<float>(GetParam().width),
                                   static_cast<float>(GetParam().height));
        loader_.install(app_.scenes());
        desktop::Options options;
        options.seed = 3;
        hooks_.prepareScene(app_, options);
        ASSERT_TRUE(app_.scenes().loadSceneNow("Pool"));
        std::string error;
        ASSERT_TRUE(hooks_.setUpMatch(app_, options, error)) << error;
        // The spin tutorial after the first shot is another test's matter.
        game::PracticeGameHandler::Inst->IsCueAdjusterTapIndicationDone = true;
    }
    void TearDown() override { engine::AssetBundle::setCurrent(nullptr); }

    /// Frames until the bot strikes (at most `seconds` of game time); whether a press of the bot
    /// picked the ball up on the way, and whether the ball was still in hand at the strike.
    struct Turn {
        bool struck = false, pickedUp = false, inHandAtStrike = false;
    };
    Turn playOneShot(double seconds = 40) {
        Turn t;
        const int before = bot_.shots();
        for (int i = 0; i < static_cast<int>(seconds * 60) && bot_.shots() == before; ++i) {
            hooks_.beforeFrame(app_);
            bot_.step(app_);
            app_.advance(1.0f / 60.0f);
            if (CueBallMoveHandler::Inst && CueBallMoveHandler::Inst->dragging) t.pickedUp = true;
        }
        t.struck = bot_.shots() > before;
        t.inHandAtStrike = CueBallMoveHandler::Inst->IsBallDragging;
        return t;
    }
    void settle() {
        for (int i = 0; i < 60 * 30 && !game::GamePlayController::Inst->IsAllBallStable(); ++i) {
            hooks_.beforeFrame(app_);
            app_.advance(1.0f / 60.0f);
        }
    }

    engine::Application app_;
    engine::SceneLoader loader_;
    desktop::FrontEndHooks hooks_;
    desktop::DesktopBot bot_{3, false};
};

TEST_P(BotBallInHand, ThePressPicksTheBallUpAndTheDropLandsOnTheCloth) {
    // The break: the ball is in hand behind the head string.
    const Turn breakShot = playOneShot();
    ASSERT_TRUE(breakShot.struck);
    EXPECT_TRUE(breakShot.pickedUp) << "the bot carried the cue ball for the break";
    EXPECT_FALSE(breakShot.inHandAtStrike);
    settle();

    // Ball in hand after a foul, with the cue ball by a cushion, beside a corner pocket and in
    // the open: each time the bot's press must take it.
    const Vector3 spots[] = {{0.5f, 0, CueBallMoveHandler::kMinZ + 0.02f},
                             {CueBallMoveHandler::kMaxX - 0.1f, 0, CueBallMoveHandler::kMinZ + 0.1f},
                             {2.0f, 0, 0.5f}};
    for (const Vector3& spot : spots) {
        SCOPED_TRACE("cue ball at x " + std::to_string(spot.x) + ", z " + std::to_string(spot.z));
        settle();
        auto& cue = game::CueBall::Inst->gameObject();
        Vector3 at = cue.transform().position();
        at.x = spot.x;
        at.z = spot.z;
        if (auto* body = cue.getComponent<engine::Rigidbody>()) body->setPosition(at);
        cue.transform().setPosition(at);
        // As the rules offer it after a foul.
        auto* hand = CueBallMoveHandler::Inst;
        hand->transform().setPosition(at);
        hand->EnableObjectForTouch(true);
        hand->ShowHandOnCueBall(true);
        const Turn t = playOneShot();
        ASSERT_TRUE(t.struck);
        EXPECT_TRUE(t.pickedUp);
        EXPECT_FALSE(t.inHandAtStrike) << "the drop was accepted before the strike";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BotBallInHand, ::testing::Values(Screen{1280, 720}, Screen{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
} // namespace fetest
#endif
