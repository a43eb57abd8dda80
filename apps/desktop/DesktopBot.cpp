#include "apps/desktop/DesktopBot.h"

#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/GameMode.h"
#include "game/match_ui/PlayingUI.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/rules/UserController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "game/table/CueBall.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {

using engine::Vector2;
using engine::Vector3;

/// Frames each visible stage takes at 60 frames a second.
constexpr int kCarryFrames = 36;
constexpr int kPullFrames = 30;
constexpr int kHoldFrames = 12;
/// The table must stay ready this long before the next shot (the rules' short waits fall inside).
constexpr double kCalmSeconds = 0.6;
/// After this many shots the eight-ball bot goes for the 8 whatever it may hit, so a game ends.
constexpr int kEightEndgameAfter = 120;
/// The aim is good when the stick points within this many degrees of the plan; a one-pixel slide
/// turns it by about 0.06 degrees.
constexpr float kAimTolerance = 0.08f;
/// Frames without a slide the stick must hold still in before the finger lifts.
constexpr int kSteadyFrames = 4;
/// After this long sliding the aim is taken as it is.
constexpr int kAimFramesMax = 600;
/// Largest slide per frame, in pixels: beyond about 20 the stick's speed scaling drops again.
constexpr float kSlideMax = 14;
/// Where a finger may slide on the cloth (table x, inside the cushions).
constexpr float kSlideMinX = -8.0f, kSlideMaxX = 8.6f;

Vector2 screenOf(Vector3 world) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const Vector3 s = cam->worldToScreenPoint(world);
    return {s.x, s.y};
}

/// Screen point of a spot of a UI element (u, v from its bottom-left corner, 0 to 1).
bool uiPoint(engine::Application& app, const char* name, Vector2 uv, Vector2& out) {
    engine::GameObject* g = app.find(name);
    auto* rt = g ? g->getComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = g ? engine::Canvas::of(*g) : nullptr;
    if (!rt || !canvas) return false;
    const auto c = rt->worldCorners(); // bottom-left, top-left, top-right, bottom-right
    const Vector3 p = c[0] + (c[3] - c[0]) * uv.x + (c[1] - c[0]) * uv.y;
    out = engine::RectTransform::worldToScreenPoint(canvas->rootCanvas()->eventCamera(), p);
    return true;
}

Vector2 whole(Vector2 p) {
    return {std::round(p.x), std::round(p.y)};
}

bool ballInHandOffered() {
    auto* h = game::CueBallMoveHandler::Inst;
    if (!h) return false;
    if (h->IsBallDragging) return true;
    const auto* c = h->gameObject().getComponent<engine::Collider>();
    return c && c->enabled();
}

/// Heading of a direction on the table, in degrees about y.
float heading(Vector3 d) {
    return std::atan2(d.x, d.z) * 180.0f / std::numbers::pi_v<float>;
}

/// The short way from `a` to `b`, in degrees.
float turnBetween(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float stickHeading() {
    auto* stick = game::StickController::Inst;
    engine::GameObject* dummy = stick ? stick->dummyCueBall() : nullptr;
    return dummy ? heading(dummy->transform().forward()) : 0;
}

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

} // namespace

bool DesktopBot::turnWentAway() {
    const auto* room = game::TabrixRoomManager::Inst;
    return game::TabrixController::currentMode() == game::GameMode::Cash && (!room || !room->isServer);
}

bool DesktopBot::tableReady() {
    const auto* gpc = game::GamePlayController::Inst;
    const auto* users = game::UserController::Inst;
    const auto* cue = game::CueBall::Inst;
    if (!gpc || !cue) return false;
    if (!gpc->IsAllBallStable() || gpc->IsAnyBallOnPotAnimation() || gpc->IsCueBallOnGrill) return false;
    if (users && users->IsHitCue) return false;
    if (game::TabrixController::currentMode() == game::GameMode::Cash) {
        // Online: only this side's turn, after the first one began, and not while the opponent's
        // shot is still played back here.
        const auto* room = game::TabrixRoomManager::Inst;
        if (!room || !room->isServer || room->dataSent || gpc->opponentShotStart) return false;
        if (!users || users->turnCount < 1 || gpc->Result != game::MatchResult::Unfinished) return false;
    }
    if (gpc->CanRePos8BallOnTable || gpc->CanRePos9BallOnTable || gpc->IsFinalBallPoted) return false;
    return !cue->IsCueBallPoted && !cue->canCreateNewBall && !cue->IsCueBallTriggerGoal;
}

void DesktopBot::step(engine::Application& app) {
    ++frame_;
    if (phase_ != Phase::Wait && turnWentAway()) {
        // Online the turn can go mid-shot (the backend's time-out): let go and wait for the next.
        if (app.input().pointerHeld()) app.input().pointerUp(app.input().pointerPosition());
        fingerDown_ = false;
        phase_ = Phase::Wait;
        waited_ = -1;
        return;
    }
    switch (phase_) {
    case Phase::Wait: {
        const double now = app.time().time();
        if (!tableReady()) {
            waited_ = -1;
            return;
        }
        if (waited_ < 0) waited_ = now;
        if (now - waited_ >= kCalmSeconds) beginShot(app);
        return;
    }
    case Phase::Tap:
        stepTap(app);
        return;
    case Phase::Place:
        stepPlace(app);
        return;
    case Phase::Aim:
        stepAim(app);
        return;
    case Phase::Pull:
        stepPull(app);
        return;
    case Phase::Strike:
        // One frame after the release the shot is under way (or was refused: try again).
        phase_ = Phase::Wait;
        waited_ = -1;
        return;
    }
}

void DesktopBot::beginShot(engine::Application& app) {
    frame_ = 0;
    const auto* hands = game::PracticeGameHandler::Inst;
    if (hands && hands->IsTapIndicatorRunning) {
        // The tutorial holds the stick until the spin button is tapped: tap it, then close the panel.
        tapTarget_ = "SpinButton";
        phase_ = Phase::Tap;
        return;
    }
    game::BotTable table = game::PracticeBot::readTable();
    if (!nineBall_ && shots_ >= kEightEndgameAfter) table.targets = {"8"};
    plan_ = bot_.plan(table);
    spots_.clear();
    spot_ = 0;
    if (ballInHandOffered() && !plan_.place && hands && hands->IsCueBallMoveIndicatorRunning)
        plan_.place = game::CueBallMoveHandler::Inst->transform().position(); // the hand asks for a drag
    if (plan_.place && ballInHandOffered()) {
        spots_.push_back(*plan_.place);
        for (const Vector3& p : bot_.placesAround(table, *plan_.place))
            spots_.push_back(p);
        carryFrom_ = game::CueBallMoveHandler::Inst->transform().position();
        app.input().pointerDown(whole(screenOf(carryFrom_)));
        phase_ = Phase::Place;
        return;
    }
    phase_ = Phase::Aim;
}

void DesktopBot::stepTap(engine::Application& app) {
    // Point, press, release: one frame each, as a click arrives.
    Vector2 at;
    if (!uiPoint(app, tapTarget_.c_str(), {0.5f, 0.5f}, at)) {
        phase_ = Phase::Wait;
        waited_ = -1;
        return;
    }
    at = whole(at);
    auto& in = app.input();
    if (frame_ == 1) in.pointerMove(at);
    if (frame_ == 2) in.pointerDown(at);
    if (frame_ == 3) in.pointerUp(at);
    if (frame_ < 8) return;
    frame_ = 0;
    auto* ui = game::PlayingUI::Inst;
    if (tapTarget_ == "SpinButton" && ui && ui->IsCueAdjusterOpen()) {
        tapTarget_ = "Btn_CueClose";
        return;
    }
    phase_ = Phase::Wait;
    waited_ = -1;
}

void DesktopBot::stepPlace(engine::Application& app) {
    auto* h = game::CueBallMoveHandler::Inst;
    if (!h) {
        phase_ = Phase::Wait;
        return;
    }
    auto& in = app.input();
    if (frame_ == 1 && !h->dragging) {
        // The press did not pick the ball up: let go and aim from where it lies.
        in.pointerUp(whole(screenOf(carryFrom_)));
        phase_ = Phase::Aim;
        frame_ = 0;
        return;
    }
    const Vector3 to{spots_[spot_].x, carryFrom_.y, spots_[spot_].z};
    if (frame_ <= kCarryFrames) {
        const float t = smooth(static_cast<float>(frame_) / kCarryFrames);
        in.pointerMove(whole(screenOf(carryFrom_ + (to - carryFrom_) * t)));
        return;
    }
    if (frame_ == kCarryFrames + 1) {
        in.pointerUp(whole(screenOf(to)));
        return;
    }
    if (h->IsBallDragging && spot_ + 1 < spots_.size()) {
        // Refused there (another ball, a pocket): pick it up again and try the next spot.
        ++spot_;
        carryFrom_ = h->transform().position();
        in.pointerDown(whole(screenOf(carryFrom_)));
        frame_ = 0;
        return;
    }
    phase_ = Phase::Aim;
    frame_ = 0;
}

void DesktopBot::pressForAim(engine::Application& app, float fromX) {
    const Vector3 cue = game::CueBall::Inst->transform().position();
    // Below the ball when there is room, else above it; a slide to the right turns the stick
    // one way below it and the other way above it.
    const bool above = cue.z - 2.2f < game::PracticeBot::kMinZ + 0.3f;
    const float z = above ? cue.z + 2.2f : cue.z - 2.2f;
    finger_ = whole(screenOf({std::clamp(fromX, kSlideMinX, kSlideMaxX), cue.y, z}));
    app.input().pointerDown(finger_);
    fingerDown_ = true;
    turnSign_ = above ? 1.0f : -1.0f;
    lastSlide_ = 0;
    lastHeading_ = stickHeading();
}

void DesktopBot::stepAim(engine::Application& app) {
    auto* stick = game::StickController::Inst;
    auto* cue = game::CueBall::Inst;
    if (!stick || !cue || !stick->dummyCueBall()) {
        phase_ = Phase::Wait;
        return;
    }
    auto& in = app.input();
    if (frame_ == 1) {
        const Vector3 p = cue->transform().position();
        const Vector3 d{plan_.aim.x - p.x, 0, plan_.aim.z - p.z};
        if (d.length() < 1e-3f) {
            phase_ = Phase::Wait;
            return;
        }
        aimTo_ = heading(d);
        steady_ = 0;
        pressForAim(app, p.x);
        return;
    }
    const float now = stickHeading();
    const float turned = turnBetween(lastHeading_, now);
    if (lastSlide_ != 0 && std::fabs(turned) > 1e-4f) {
        // Learn how far a slide turns the stick: the turn grows with the square of the speed.
        const float est = turned / (lastSlide_ * std::fabs(lastSlide_));
        turnSign_ = est > 0 ? 1.0f : -1.0f;
        turnPerPixel2_ = std::clamp(0.5f * turnPerPixel2_ + 0.5f * std::fabs(est), 0.002f, 0.5f);
        lastSlide_ = 0;
    }
    lastHeading_ = now;
    const float error = turnBetween(now, aimTo_);
    const bool timeUp = frame_ > kAimFramesMax;
    if (std::fabs(error) <= kAimTolerance || timeUp) {
        // On target: hold still until any step in flight has landed, then lift the finger.
        if (++steady_ < kSteadyFrames) return;
        if (std::fabs(turnBetween(stickHeading(), aimTo_)) > kAimTolerance && !timeUp) {
            steady_ = 0;
            return;
        }
        if (timeUp) ++roughAims_;
        if (fingerDown_) in.pointerUp(finger_);
        fingerDown_ = false;
        phase_ = Phase::Pull;
        frame_ = 0;
        return;
    }
    steady_ = 0;
    // Half the remaining turn per slide, so a rough estimate never overshoots far.
    float slide = std::clamp(std::sqrt(0.5f * std::fabs(error) / turnPerPixel2_), 1.0f, kSlideMax);
    slide = std::round(slide) * (error * turnSign_ > 0 ? 1.0f : -1.0f);
    const float minX = screenOf({kSlideMinX, 0, 0}).x, maxX = screenOf({kSlideMaxX, 0, 0}).x;
    if (!fingerDown_) {
        // Lifted last frame: put the finger down again on the far side (a lift and a press in
        // one frame would read as a tap).
        pressForAim(app, slide > 0 ? kSlideMinX : kSlideMaxX);
        return;
    }
    if (finger_.x + slide < minX || finger_.x + slide > maxX) {
        // Out of cloth: lift.
        in.pointerUp(finger_);
        fingerDown_ = false;
        lastSlide_ = 0;
        return;
    }
    finger_.x += slide;
    lastSlide_ = slide;
    in.pointerMove(finger_);
}

void DesktopBot::stepPullHandle(engine::Application& app) {
    auto* power = game::StickDragController::Inst;
    auto& in = app.input();
    if (frame_ == 1) {
        pulledAt_ = 0;
        if (!power || !power->stick ||
            !uiPoint(app, power->stick->name().c_str(), {0.5f, 0.5f}, pullFinger_)) {
            phase_ = Phase::Wait;
            return;
        }
        pullFinger_ = whole(pullFinger_);
        in.pointerDown(pullFinger_);
        return;
    }
    // Down a few pixels a frame until the widget shows the power wanted (it moves in steps of
    // 0.05), hold a moment, let go.
    const bool there = power->moving && power->stickValue >= plan_.power - 0.025f;
    if (!pulledAt_ && (there || frame_ > 240)) pulledAt_ = frame_;
    if (!pulledAt_) {
        pullFinger_.y -= 3;
        in.pointerMove(pullFinger_);
        return;
    }
    if (frame_ >= pulledAt_ + kHoldFrames) {
        in.pointerUp(pullFinger_);
        ++shots_;
        phase_ = Phase::Strike;
    }
}

void DesktopBot::stepPull(engine::Application& app) {
    // Every other shot by the widget beside the table (the first one, as the tutorial asks).
    if (shots_ % 2 == 0) {
        stepPullHandle(app);
        return;
    }
    auto* ui = game::PlayingUI::Inst;
    engine::Slider* slider = ui ? ui->stickSlider : nullptr;
    if (!slider) {
        phase_ = Phase::Wait;
        return;
    }
    // The power slider as a finger works it: press at its top, draw down, hold, let go.
    // Its value runs from the top edge (0) to the bottom edge (1).
    auto point = [&](float value) {
        Vector2 p;
        uiPoint(app, slider->gameObject().name().c_str(), {0.5f, 1.0f - value}, p);
        return whole(p);
    };
    auto& in = app.input();
    const float t = smooth(std::fmin(1.0f, static_cast<float>(frame_) / kPullFrames));
    if (frame_ == 1)
        in.pointerDown(point(0.01f)); // just inside the top edge
    else if (frame_ <= kPullFrames)
        in.pointerMove(point(plan_.power * t));
    if (frame_ >= kPullFrames + kHoldFrames) {
        in.pointerUp(point(plan_.power));
        ++shots_;
        phase_ = Phase::Strike;
    }
}

} // namespace desktop
