#include "engine/anim/TweenRunner.h"

#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

void TweenRunner::start(Vector3 to, float duration, std::function<float(float)> ease,
                        std::function<void()> onComplete) {
    to_ = to;
    duration_ = duration;
    elapsed_ = 0;
    ease_ = std::move(ease);
    onComplete_ = std::move(onComplete);
    running_ = true;
    initialized_ = false;
    // Time counts from the next frame, and the start scale is read then: callers often set the
    // start scale right after starting the tween.
    if (auto* app = Application::currentOrNull()) startFrame_ = app->time().frameCount();
    if (duration_ <= 0) finish();
}

void TweenRunner::write(Vector3 s) {
    written_ = s;
    transform().setLocalScale(s);
}

void TweenRunner::finish() {
    write(to_);
    running_ = false;
    if (auto done = std::move(onComplete_)) done();
}

void TweenRunner::update() {
    if (!running_) return;
    auto* app = Application::currentOrNull();
    if (!app || app->time().frameCount() == startFrame_) return;
    Vector3 now = transform().localScale();
    if (!initialized_) {
        from_ = written_ = now;
        initialized_ = true;
    } else if (now.x != written_.x || now.y != written_.y || now.z != written_.z) {
        running_ = false; // someone else set the scale: theirs wins
        return;
    }
    elapsed_ += app->time().deltaTime();
    float t = mathf::clamp01(elapsed_ / duration_);
    if (t >= 1) {
        finish();
        return;
    }
    float k = ease_ ? ease_(t) : t;
    write(from_ + (to_ - from_) * k);
}

} // namespace engine
