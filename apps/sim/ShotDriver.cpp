/*
 * Plays the steps of a shot on the running match by sending pointer events and calling the shot
 * controls, with frame_() between steps so the match can react. Presses are aimed by projecting
 * world points to the screen. Placing must come before aiming, because aimAt measures from where
 * the cue ball lies, and aiming before strike, which reads the guide that the aim produced.
 * placeCueBall returns its refusals as text, while setSpin, aimAt and strike throw
 * std::runtime_error when scene objects they need are missing.
 */
#include "ShotDriver.h"

#include "game/shot/ShotContext.h"

#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/match_ui/PlayingUI.h"
#include "game/rules/GamePlayController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/StickController.h"
#include "game/shot/UpdatedCueMarker.h"
#include "game/table/CueBall.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace sim {

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 screenOf(Vector3 world) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) throw std::runtime_error("the scene has no main camera");
    const Vector3 s = cam->worldToScreenPoint(world);
    return {s.x, s.y};
}

std::string pointText(TablePoint p) {
    std::ostringstream o;
    o << "[" << p.x << ", " << p.z << "]";
    return o.str();
}

// Null when there is no handler or it has no collider. ballInHandOffered takes an enabled collider
// as the sign that the ball may be picked up.
engine::Collider* touchTarget() {
    auto* h = game::CueBallMoveHandler::Inst;
    return h ? h->gameObject().getComponent<engine::Collider>() : nullptr;
}

} // namespace

// The application is kept by reference and must outlive the driver; the callback is moved in and
// owned here.
ShotDriver::ShotDriver(engine::Application& app, std::function<void()> frame)
    : app_(app), frame_(std::move(frame)) {}

bool ShotDriver::ballInHandOffered() const {
    if (cueBallHeld()) return true;
    const engine::Collider* c = touchTarget();
    return c && c->enabled();
}

bool ShotDriver::cueBallHeld() const {
    auto* h = game::CueBallMoveHandler::Inst;
    return h && h->IsBallDragging;
}

std::string ShotDriver::placeCueBall(TablePoint to) {
    auto* handler = game::CueBallMoveHandler::Inst;
    auto* cue = game::CueBall::Inst;
    if (!handler || !cue) return "the table has no cue ball in hand";
    if (!ballInHandOffered()) return "ball in hand is not offered";
    const Vector3 wanted{static_cast<float>(to.x), 0, static_cast<float>(to.z)};
    // A coordinate that the clamp changes lies outside the permitted area. Both sides are floats
    // already, so the exact comparison is not upset by narrowing from double. Checking before any
    // press means a refusal here sends no input and runs no frame.
    const Vector3 allowed = game::CueBallMoveHandler::clampToArea(wanted);
    if (allowed.x != wanted.x || allowed.z != wanted.z)
        return "on the break the cue ball goes behind the head string (x at most -4.15), not at " +
               pointText(to);

    // The in-hand target sits on the cue ball; a press at its centre reaches it through the
    // table's touch surface above the cloth.
    const Vector2 from = screenOf(handler->transform().position());
    auto& in = app_.input();
    in.pointerDown(from);
    frame_();
    // If the press was not taken, the pointer is still lifted and a frame run, so the next action
    // does not begin with the pointer down. The rest gathers hints about the cause.
    if (!handler->dragging) {
        in.pointerUp(from);
        frame_();
        std::string why = "the press on the cue ball did not pick it up";
        if (const auto* events = engine::EventSystem::current())
            if (const engine::GameObject* over = events->raycast(from).object)
                why += " (\"" + over->name() + "\" lies over it)";
        const Vector3 c = cue->transform().position(), h = handler->transform().position();
        // The press aims at the target, not at the ball, so a gap of more than 0.001 between them
        // is worth reporting.
        if (std::hypot(c.x - h.x, c.z - h.z) > 1e-3f)
            why += " (the target is at " + pointText({h.x, h.z}) + ", the cue ball at " +
                   pointText({c.x, c.z}) + ")";
        if (!game::shot::holdsTurn()) why += " (the turn is not held)";
        return why;
    }
    // Projected at the handler's own height, like the press, because the same x and z at another
    // height can fall on a different screen point.
    const Vector2 dest = screenOf({wanted.x, handler->transform().position().y, wanted.z});
    in.pointerMove(dest);
    frame_();
    in.pointerUp(dest);
    frame_();
    // A ball still being dragged after the release was not put down; cueBallHeld() keeps returning
    // true for it.
    if (handler->IsBallDragging)
        return "the drop at " + pointText(to) + " was refused (something other than the cloth lies there)";
    const Vector3 at = cue->transform().position();
    // An accepted drop is still compared with the request, axis by axis: a shift of 0.0005 passes,
    // 0.002 in x is reported.
    if (std::fabs(at.x - wanted.x) > 1e-3f || std::fabs(at.z - wanted.z) > 1e-3f)
        return "the cue ball came to lie at " + pointText({at.x, at.z}) + " instead of " + pointText(to);
    return {};
}

void ShotDriver::setSpin(double fx, double fy) {
    // A zero offset returns before the panel opens: no input is sent, no frame runs and the marker
    // stays where it is.
    if (fx == 0 && fy == 0) return;
    engine::GameObject* markerObj = app_.find("CueMarker");
    auto* marker = markerObj ? markerObj->getComponent<game::UpdatedCueMarker>() : nullptr;
    auto* ui = game::PlayingUI::Inst;
    if (!marker || !marker->parentCanvas || !ui) throw std::runtime_error("the scene has no spin panel");

    // What the spin button does: marker and indicator back to their centres, panel open.
    markerObj->transform().setLocalPosition({});
    if (engine::GameObject* indicator = app_.find("Btn_Marker")) indicator->transform().setLocalPosition({});
    ui->OpenCueAdjuster({1, 1, 1});

    const engine::Canvas& canvas = *marker->parentCanvas;
    auto* rect = canvas.gameObject().getComponent<engine::RectTransform>();
    if (!rect) throw std::runtime_error("the spin panel's canvas has no rectangle");
    const float r = game::UpdatedCueMarker::kRadius;
    // The fraction becomes a length in the canvas's local units, so fx 0.5 is half of kRadius to
    // the side. Going through the canvas transform and its event camera takes the panel's
    // placement and scale into account.
    const Vector3 local{static_cast<float>(fx) * r, static_cast<float>(fy) * r, 0};
    const Vector2 screen = engine::RectTransform::worldToScreenPoint(canvas.eventCamera(),
                                                                     rect->transform().transformPoint(local));

    auto& in = app_.input();
    // Press and release share one point, with a frame after each so the panel sees them as
    // separate events.
    in.pointerDown(screen);
    frame_();
    in.pointerUp(screen);
    frame_();
    // A release inside the dead zone chooses nothing and leaves the panel open.
    if (ui->IsCueAdjusterOpen()) ui->OpenCueAdjuster(Vector3::zero());
}

bool ShotDriver::aimAt(TablePoint target) {
    auto* stick = game::StickController::Inst;
    auto* cue = game::CueBall::Inst;
    if (!stick || !cue) throw std::runtime_error("the table has no cue stick or cue ball");
    const Vector3 p = cue->transform().position();
    // y stays 0, so the heading is level even if the cue ball's centre lies above the target
    // point.
    const Vector3 d{static_cast<float>(target.x) - p.x, 0, static_cast<float>(target.z) - p.z};
    // Too short a vector gives no usable heading; nothing is turned and no frame runs.
    if (d.length() < 1e-4f) return false;
    const engine::Quaternion aim = engine::Quaternion::lookRotation(d.normalized());
    if (game::shot::isCash() && game::shot::holdsTurn()) {
        // Online the touch on the table and the lifted finger are what the other device follows
        // (and what lets the shot be streamed); the turn itself is set as below.
        const Vector2 at = screenOf({static_cast<float>(target.x), p.y, static_cast<float>(target.z)});
        auto& in = app_.input();
        in.pointerDown(at);
        frame_();
        in.pointerUp(at);
        frame_();
        // Set after the pointer frames, so the exact aim has the last word over the touch. The
        // same rotation is then sent on, which keeps both sides on one aim.
        stick->RotateOponentStick(aim);
        game::shot::sendStickRotation(aim);
    } else {
        stick->RotateOponentStick(aim);
    }
    frame_(); // the aim guide predicts from the new aim
    return true;
}

AimGuide ShotDriver::strike(double power) {
    auto* stick = game::StickController::Inst;
    auto* gpc = game::GamePlayController::Inst;
    if (!stick || !gpc) throw std::runtime_error("the table has no cue stick or match controller");
    // The range is not checked here; powers read by parseScenario already lie in 0..1.
    const float value = static_cast<float>(power);

    // The power slider: finger down, value, release.
    gpc->SetBallsToIsTrigger(false);
    // Raised before the pull and lowered before the release, so the frame in between runs with the
    // stick marked as pulling.
    stick->IsStickPulling = true;
    stick->PullStickBasedOnUserInput(value);
    frame_();

    // Copied before OnStickSliderUp, so the result holds the guide as it stood before the release.
    // A missing object leaves its field at the default.
    AimGuide guide;
    guide.met = gpc->OnHitCueCollisionName;
    if (gpc->cueBallTargetObj1) guide.ghost = gpc->cueBallTargetObj1->transform().position();
    if (gpc->DummyCueBall) guide.direction = gpc->DummyCueBall->transform().forward();

    stick->IsStickPulling = false;
    gpc->OnStickSliderUp(value);
    return guide;
}

} // namespace sim
