#include "game/rules/User.h"
#include "game/rules/ShotControls.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rules/GamePlayController.h"

namespace game {

namespace {

template <class T> T* componentOf(engine::GameObject* g) {
    return g ? g->getComponent<T>() : nullptr;
}

} // namespace

void User::onAwake() {
    engine::GameObject* body = gameObject().child(0);
    if (!body) return;
    Timer = componentOf<engine::Image>(body->findChild("UserTimer"));
    // The ring is a radial fill by nature; scene data cannot set an image's fill type (its "type"
    // key names the component), so the seat sets it.
    if (Timer && Timer->type != engine::Image::Type::Filled) {
        Timer->type = engine::Image::Type::Filled;
        Timer->fillMethod = engine::Image::FillMethod::Radial360;
    }
    if (engine::GameObject* bg = body->findChild("Username_Bg"))
        UserName_Text = componentOf<engine::Text>(bg->child(0));
}

void User::deserialize(engine::FieldReader& f) {
    userId = f.getInt("userId", userId);
    UserSeatIndex = f.getInt("UserSeatIndex", UserSeatIndex);
}

void User::setFill(float f) {
    if (Timer) Timer->setFillAmount(f);
}

void User::StartTurnAnimation(float time) {
    stopSequence(countdown_);
    setFill(1);
    countdown_ = startSequence(ActiveTimer(0, time), "ActiveTimer");
}

engine::Sequence User::ActiveTimer(float startsec, float totalTime) {
    setFill(1);
    double t = startsec;
    isTimerRunning = true;
    while (t <= totalTime) {
        // Counting starts with the frame after the ring was filled: a ring started mid-frame
        // must not be charged for the frame that was already running.
        co_await engine::NextFrame{};
        t += engine::appTime().deltaTime();
        setFill(totalTime > 0 ? static_cast<float>(1.0 - t / totalTime) : 0.0f);
        if (t >= totalTime) {
            isTimerRunning = false;
            countdown_ = {};
            // The match controller owns what an empty ring means; without one the stick is reset here.
            if (GamePlayController::Inst)
                GamePlayController::Inst->OnUserTimerAnimationDone();
            else
                shot_controls::resetStick();
            co_return;
        }
    }
    isTimerRunning = false; // started past its end: nothing to count
}

void User::StopTurnAnimation() {
    isTimerRunning = false;
    setFill(0);
    stopSequence(countdown_);
}

} // namespace game
