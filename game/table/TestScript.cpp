/*
 * Turns a held horizontal drag into torque: update stores one sample per frame and fixedUpdate
 * applies the latest one, so several physics steps may reuse the same sample.
 */
#include "game/table/TestScript.h"

#include "engine/app/Application.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace game {

void TestScript::awake() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
}

void TestScript::update() {
    const engine::Input& in = engine::Application::current().input();
    const float s = in.pointerHeld() ? in.axis("Mouse X") : 0.0f;
    // A NaN or infinite axis value becomes 0 here, before it can reach the physics body.
    swipeSpeed_ = std::isfinite(s) ? s : 0.0f;
}

void TestScript::fixedUpdate() {
    if (body_ && swipeSpeed_ != 0) body_->addRelativeTorque({0, 0, swipeSpeed_ * kTorquePerSwipeSpeed});
}

} // namespace game
