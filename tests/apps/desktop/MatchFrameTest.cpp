/*
 * Plays the match in fixed 1/60 second steps and judges the result by counting coloured pixels in
 * the drawn picture. Each test sets game state through the game's own singletons or components,
 * steps the app so the change takes effect, calls render(), and only then reads pixels. The counts
 * are compared with loose limits, so blended edge pixels do not decide a test. Besides the aim
 * guide and the turn ring, the message panels are checked for being readable and then
 * disappearing.
 */
#ifdef TABRIX_DESKTOP_TESTS
// Pixels of the match as the game drives it: the aim guide's ring turning red on a ball the
// player may not hit first, and a seat's turn ring emptying as the turn runs down.
#include "FrontEndFixture.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/User.h"
#include "game/shot/StickController.h"
#include "game/table/CueBall.h"

#include <cmath>
#include <numbers>

namespace fetest {
namespace {

using engine::Vector2;
using engine::Vector3;

// Strong red with both other channels low: (200, 80, 80) passes, while white fails on its green.
// No pixel can satisfy both this and whitish, so the two counts never overlap.
bool reddish(Rgba p) {
    return p.r > 170 && p.g < 110 && p.b < 110;
}
bool whitish(Rgba p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

class MatchFrame : public FrontEndFixture {
  protected:
    // Advances game time only, 60 steps to the second; nothing is drawn, so a render() must follow
    // before pixels are read.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app_.advance(1.0f / 60.0f);
    }
    /// Turns the stick from the cue ball towards a world point and lets the guide follow.
    void aimAt(Vector3 target) {
        // The height difference is dropped, so the stick turns in the table's plane. The target
        // must differ from the cue ball in x or z, or there is no direction to normalize.
        const Vector3 cue = game::CueBall::Inst->transform().position();
        game::StickController::Inst->RotateOponentStick(
            engine::Quaternion::lookRotation(Vector3{target.x - cue.x, 0, target.z - cue.z}.normalized()));
        frames(2);
    }
    /// Pixel (y down) of a point of an overlay canvas.
    static Vector2 canvasPixel(Vector3 world) {
        // Screen points count y upwards and picture rows count downwards, hence the flip: a point
        // at y 0 lands at kHeight.
        const Vector2 s = engine::RectTransform::worldToScreenPoint(nullptr, world);
        return {s.x, static_cast<float>(kHeight) - s.y};
    }
    /// Pixels within `radius` of `centre` that `lit` holds.
    int count(Vector2 centre, float radius, bool (*lit)(Rgba)) {
        // Walks the enclosing square in whole-pixel steps and keeps the samples inside the circle;
        // radius 10 visits 441 samples and keeps 317.
        int on = 0;
        for (float y = -radius; y <= radius; y += 1)
            for (float x = -radius; x <= radius; x += 1)
                if (x * x + y * y <= radius * radius) on += lit(at(centre + Vector2{x, y}));
        return on;
    }
};

TEST_F(MatchFrame, AimGuideRingTurnsRedOnAWrongBallAndStaysWhiteOnAnOwnOne) {
    frames(1);
    auto& gpc = *game::GamePlayController::Inst;
    // Groups decided: the local player (0) has the stripes.
    gpc.IsBallDecided = true;
    // These fields hold player indexes, which is what makes the 2 a wrong ball and the 10 a right
    // one for player 0.
    gpc.stripes = 0;
    gpc.solid = 1;

    // One of each out on open cloth, clear of the rack.
    struct Case {
        const char* ball;
        Vector3 spot;
        bool wrong;
    };
    const Case cases[] = {{"2", {-1.0f, 6.0f, -4.0f}, true}, {"10", {-1.0f, 6.0f, 2.2f}, false}};
    for (const Case& c : cases)
        object(c.ball).getComponent<engine::Rigidbody>()->setPosition(c.spot);
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball);
        aimAt(c.spot);
        // Stops the test here if another ball is met, because the ring would then belong to that
        // ball and the counts below would mean nothing.
        ASSERT_EQ(gpc.OnHitCueCollisionName, c.ball) << "the guide meets that ball first";
        render();
        // The ring sits on the ghost ball: where the cue ball meets the target.
        const Vector2 ghost = pixelOf(gpc.cueBallTargetObj1->transform().position());
        // The search radius is 0.4 world units turned into pixels: at 100 pixels per unit it would
        // be 40 pixels.
        const float around = 1.6f * 0.25f * pixelsPerUnit();
        const int red = count(ghost, around, reddish);
        if (c.wrong) {
            EXPECT_GT(red, 40) << "a red ring on a solid";
        } else {
            EXPECT_LT(red, 5) << "no red on a stripe";
            EXPECT_GT(count(ghost, around, whitish), 40) << "the white ring";
        }
    }
}

TEST_F(MatchFrame, TurnRingEmptiesAsTheTurnRunsDown) {
    frames(1);
    engine::GameObject& seat = object("User");
    auto* user = seat.getComponent<game::User>();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->Timer, nullptr);
    user->StartTurnAnimation(30);
    const auto corners = user->Timer->gameObject().getComponent<engine::RectTransform>()->worldCorners();
    const Vector2 a = canvasPixel(corners[0]), b = canvasPixel(corners[2]);
    const Vector2 centre = (a + b) * 0.5f;
    // The radius runs along the middle of the ring's band, with thickness taken as a fraction of
    // the outer radius: a 100-pixel ring with thickness 0.2 is sampled at 45, between 40 and 50.
    const float r = 0.5f * std::fabs(b.x - a.x) * (1 - 0.5f * theme_.sprite("UserTimer")->thickness);
    const engine::Color ringColour = user->Timer->color;
    // Samples the last rendered picture once per degree and returns the share of points in the
    // ring's colour, from 0 to 1.
    auto lit = [&] {
        int on = 0;
        for (int i = 0; i < 360; ++i) {
            const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 360;
            on += near(at(centre + Vector2{std::cos(t), std::sin(t)} * r), ringColour, 40);
        }
        return static_cast<float>(on) / 360;
    };
    render();
    const float full = lit();
    EXPECT_GT(full, 0.9f) << "a fresh turn shows the whole ring";
    frames(15 * 60);
    render();
    const float half = lit();
    EXPECT_NEAR(half, full * 0.5f, 0.08f) << "half the turn gone, half the ring";
    // With the 15 seconds before, 27 of the 30 are now gone, so about a tenth of the ring should
    // remain; the limit is 0.35 of the half reading, roughly 0.175 of a whole ring.
    frames(12 * 60);
    render();
    EXPECT_LT(lit(), half * 0.35f);
}

TEST_F(MatchFrame, MessagePanelsSayTheirWordsLongEnoughToReadAndGoAway) {
    struct Case {
        const char* panel;
        void (*show)(game::PlayingInstructionController&);
        int readAfter, goneAfter; // frames
    };
    const Case cases[] = {
        {"BallDeciderInstruction",
         [](game::PlayingInstructionController& m) { m.ShowBallDecision("stripes"); }, 60, 150},
        {"TimesUpInstruction", [](game::PlayingInstructionController& m) { m.ShowTimeUpInstruction(); }, 60,
         150},
    };
    frames(1);
    auto* messages = game::PlayingInstructionController::Inst;
    ASSERT_NE(messages, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.show(*messages);
        frames(1);
        // The rectangle is measured once while the panel is showing and reused after it hides, so
        // both readings cover the same pixels.
        const auto corners = object(c.panel).getComponent<engine::RectTransform>()->worldCorners();
        const Vector2 a = canvasPixel(corners[0]), b = canvasPixel(corners[2]);
        auto pixels = [&](bool (*lit)(Rgba)) {
            int on = 0;
            for (float y = std::min(a.y, b.y); y < std::max(a.y, b.y); y += 1)
                for (float x = std::min(a.x, b.x); x < std::max(a.x, b.x); x += 1)
                    on += lit(at(x, y));
            return on;
        };
        // The limits scale with the panel: at 300 by 60 pixels the area is 18000, so the panel
        // needs over 6000 reddish and 450 whitish pixels, and fewer than 360 reddish ones may
        // remain afterwards.
        const int area = static_cast<int>(std::fabs((b.x - a.x) * (b.y - a.y)));
        frames(c.readAfter);
        render();
        EXPECT_GT(pixels(reddish), area / 3) << "the panel, a second on";
        EXPECT_GT(pixels(whitish), area / 40) << "its words";
        // Both times in the case count from the same start, so only the difference is waited here:
        // 150 - 60 = 90 frames.
        frames(c.goneAfter - c.readAfter);
        render();
        EXPECT_LT(pixels(reddish), area / 50) << "the panel hides after its clip";
    }
}

} // namespace
} // namespace fetest
#endif
