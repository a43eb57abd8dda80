#include "apps/desktop/DesktopBot.h"

#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/match_ui/PlayingUI.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/UserController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/StickController.h"
#include "game/table/CueBall.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace desktop {

namespace {

using engine::Vector2;
using engine::Vector3;

/// Frames each visible stage takes at 60 frames a second.
constexpr int kCarryFrames = 36;
constexpr int kAimFrames = 40;
constexpr int kPullFrames = 30;
constexpr int kHoldFrames = 12;
/// The table must stay ready this long before the next shot (the rules' short waits fall inside).
constexpr double kCalmSeconds = 0.6;
/// After this many shots the eight-ball bot goes for the 8 whatever it may hit, so a game ends.
constexpr int kEightEndgameAfter = 120;

Vector2 screenOf(Vector3 world) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const Vector3 s = cam->worldToScreenPoint(world);
    return {s.x, s.y};
}

bool ballInHandOffered() {
    auto* h = game::CueBallMoveHandler::Inst;
    if (!h) return false;
    if (h->IsBallDragging) return true;
    const auto* c = h->gameObject().getComponent<engine::Collider>();
    return c && c->enabled();
}

float heading(Vector3 d) { return std::atan2(d.x, d.z); }

float smooth(float t) { return t * t * (3 - 2 * t); }

} // namespace

const char* DesktopBot::phase() const {
    switch (phase_) {
    case Phase::Wait: return "waiting";
    case Phase::Place: return "placing the cue ball";
    case Phase::Aim: return "aiming";
    case Phase::Pull: return "pulling";
    case Phase::Strike: return "striking";
    }
    return "";
}

bool DesktopBot::tableReady() {
    const auto* gpc = game::GamePlayController::Inst;
    const auto* users = game::UserController::Inst;
    const auto* cue = game::CueBall::Inst;
    if (!gpc || !cue) return false;
    if (!gpc->IsAllBallStable() || gpc->IsAnyBallOnPotAnimation() || gpc->IsCueBallOnGrill) return false;
    if (users && users->IsHitCue) return false;
    if (gpc->CanRePos8BallOnTable || gpc->CanRePos9BallOnTable || gpc->IsFinalBallPoted) return false;
    return !cue->IsCueBallPoted && !cue->canCreateNewBall && !cue->IsCueBallTriggerGoal;
}

void DesktopBot::step(engine::Application& app) {
    ++frame_;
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
    case Phase::Place: stepPlace(app); return;
    case Phase::Aim: stepAim(); return;
    case Phase::Pull: stepPull(); return;
    case Phase::Strike:
        // One frame after the release the shot is under way (or was refused: try again).
        phase_ = Phase::Wait;
        waited_ = -1;
        return;
    }
}

void DesktopBot::beginShot(engine::Application& app) {
    game::BotTable table = game::PracticeBot::readTable();
    if (!nineBall_ && shots_ >= kEightEndgameAfter) table.targets = {"8"};
    plan_ = bot_.plan(table);
    frame_ = 0;
    spots_.clear();
    spot_ = 0;
    if (plan_.place && ballInHandOffered()) {
        spots_.push_back(*plan_.place);
        for (const Vector3& p : bot_.placesAround(table, *plan_.place)) spots_.push_back(p);
        auto* h = game::CueBallMoveHandler::Inst;
        carryFrom_ = h->transform().position();
        app.input().pointerDown(screenOf(carryFrom_));
        phase_ = Phase::Place;
        return;
    }
    phase_ = Phase::Aim;
    frame_ = 0;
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
        in.pointerUp(screenOf(carryFrom_));
        phase_ = Phase::Aim;
        frame_ = 0;
        return;
    }
    const Vector3 to{spots_[spot_].x, carryFrom_.y, spots_[spot_].z};
    if (frame_ <= kCarryFrames) {
        const float t = smooth(static_cast<float>(frame_) / kCarryFrames);
        in.pointerMove(screenOf(carryFrom_ + (to - carryFrom_) * t));
        return;
    }
    if (frame_ == kCarryFrames + 1) {
        in.pointerUp(screenOf(to));
        return;
    }
    if (h->IsBallDragging && spot_ + 1 < spots_.size()) {
        // Refused there (another ball, a pocket): pick it up again and try the next spot.
        ++spot_;
        carryFrom_ = h->transform().position();
        in.pointerDown(screenOf(carryFrom_));
        frame_ = 0;
        return;
    }
    phase_ = Phase::Aim;
    frame_ = 0;
}

void DesktopBot::stepAim() {
    auto* stick = game::StickController::Inst;
    auto* cue = game::CueBall::Inst;
    engine::GameObject* dummy = stick ? stick->dummyCueBall() : nullptr;
    if (!stick || !cue || !dummy) {
        phase_ = Phase::Wait;
        return;
    }
    if (frame_ == 1) {
        const Vector3 p = cue->transform().position();
        const Vector3 d{plan_.aim.x - p.x, 0, plan_.aim.z - p.z};
        if (d.length() < 1e-3f) {
            phase_ = Phase::Wait;
            return;
        }
        aimFrom_ = heading(dummy->transform().forward());
        aimTo_ = heading(d);
        // The short way round.
        constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
        while (aimTo_ - aimFrom_ > std::numbers::pi_v<float>) aimTo_ -= kTwoPi;
        while (aimTo_ - aimFrom_ < -std::numbers::pi_v<float>) aimTo_ += kTwoPi;
    }
    const float t = smooth(std::fmin(1.0f, static_cast<float>(frame_) / kAimFrames));
    const float a = aimFrom_ + (aimTo_ - aimFrom_) * t;
    stick->RotateOponentStick(engine::Quaternion::lookRotation({std::sin(a), 0, std::cos(a)}));
    if (frame_ >= kAimFrames + kHoldFrames) {
        phase_ = Phase::Pull;
        frame_ = 0;
    }
}

void DesktopBot::stepPull() {
    auto* ui = game::PlayingUI::Inst;
    engine::Slider* slider = ui ? ui->stickSlider : nullptr;
    if (!ui || !slider) {
        phase_ = Phase::Wait;
        return;
    }
    // The power slider as a finger works it: press, draw down, hold a moment, let go.
    if (frame_ == 1) ui->GetValueFromSlider(0);
    const float t = smooth(std::fmin(1.0f, static_cast<float>(frame_) / kPullFrames));
    slider->setValue(plan_.power * t);
    if (frame_ >= kPullFrames + kHoldFrames) {
        ui->GetValueFromSlider(2);
        ++shots_;
        phase_ = Phase::Strike;
    }
}

} // namespace desktop
