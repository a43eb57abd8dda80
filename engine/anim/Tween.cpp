/*
 * Starts, stops and queries scale tweens through a TweenRunner component on the target, which is
 * added by the first tween and reused by later ones.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenRunner.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

TweenRunner* Tween::scaleTo(GameObject& target, Vector3 to, float duration, std::function<float(float)> ease,
                            std::function<void()> onComplete) {
    auto* runner = target.getComponent<TweenRunner>();
    if (!runner) runner = target.addComponent<TweenRunner>();
    // The runner treats an empty ease as linear, so the sine default has to be filled in here.
    if (!ease) ease = [](float t) { return mathf::easeInOutSine(t); };
    // With a duration of 0 or less the runner finishes inside start(), so `onComplete` runs before
    // this returns.
    runner->start(to, duration, std::move(ease), std::move(onComplete));
    return runner;
}

TweenRunner* Tween::openPopup(GameObject& target, std::function<void()> onComplete) {
    return scaleTo(target, Vector3::one(), kPopupSeconds, nullptr, std::move(onComplete));
}

void Tween::cancel(GameObject& target) {
    if (auto* r = target.getComponent<TweenRunner>()) r->cancel();
}

bool Tween::isTweening(const GameObject& target) {
    auto* r = target.getComponent<TweenRunner>();
    return r && r->running();
}

} // namespace engine
