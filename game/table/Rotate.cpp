#include "game/table/Rotate.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace game {

void Rotate::start() {
    startRotation_ = transform().localRotation();
    angle_ = 0;
}

void Rotate::update() {
    const float dt = engine::appTime().deltaTime();
    // Wrapped, so a spinner left running for hours turns as smoothly as in its first minute.
    angle_ = std::fmod(angle_ + kDegreesPerSecond * dt, 360.0f);
    if (angle_ < 0) angle_ += 360.0f;
    // About the parent's vertical, whatever tilt the spinner started with.
    transform().setLocalRotation(engine::Quaternion::euler(0, angle_, 0) * startRotation_);
}

} // namespace game
