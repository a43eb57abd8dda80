/*
 * Collects events fed between frames and publishes them as one steady state per frame. The feeding
 * methods write only pending fields; beginFrame() moves these into the fields that scripts read,
 * and endFrame() clears edges, deltas and keys while position_ and held_ stay.
 */
#include "engine/input/Input.h"

#include <utility>

namespace engine {

void Input::pointerDown(Vector2 screen) {
    pendingPosition_ = screen;
    // A repeated press while already held makes no second edge.
    if (!pendingHeld_) pendingDown_ = true;
    pendingHeld_ = true;
}

void Input::pointerMove(Vector2 screen) {
    pendingPosition_ = screen;
}

void Input::pointerUp(Vector2 screen) {
    pendingPosition_ = screen;
    if (pendingHeld_) pendingUp_ = true;
    pendingHeld_ = false;
}

void Input::scrollWheel(Vector2 notches) {
    pendingScroll_ = pendingScroll_ + notches;
}

void Input::keyDown(Key key, bool shift, bool ctrl) {
    KeyboardEvent e;
    e.key = key;
    e.shift = shift;
    e.ctrl = ctrl;
    pendingKeys_.push_back(std::move(e));
}

void Input::textEntered(const std::string& utf8) {
    if (utf8.empty()) return;
    KeyboardEvent e;
    e.isText = true;
    e.text = utf8;
    pendingKeys_.push_back(std::move(e));
}

bool Input::keyWentDown(Key key) const {
    for (const auto& e : keys_)
        if (!e.isText && e.key == key) return true;
    return false;
}

void Input::beginFrame() {
    scroll_ = pendingScroll_;
    pendingScroll_ = {};
    keys_ = std::move(pendingKeys_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pendingKeys_.clear();
    lastFramePosition_ = position_;
    position_ = pendingPosition_;
    // A press that starts this frame has no movement yet.
    delta_ = pendingDown_ ? Vector2{} : position_ - lastFramePosition_;
    wentDown_ = pendingDown_;
    wentUp_ = pendingUp_;
    // A press and release fed within one frame still shows as held for that frame.
    held_ = pendingHeld_ || (pendingDown_ && pendingUp_);
    // pendingHeld_ is not reset, since it carries a press across frames. After a tap within one
    // frame it is already false, so held_ is true for this frame and false in the next.
    pendingDown_ = pendingUp_ = false;
}

void Input::endFrame() {
    wentDown_ = wentUp_ = false;
    delta_ = {};
    scroll_ = {};
    keys_.clear();
}

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return delta_.x * sensitivity_;
    if (name == "Mouse Y") return delta_.y * sensitivity_;
    return 0;
}

} // namespace engine
