/*
 * Holds the keyboard's state in one function-local static that the class's static methods read and
 * write without a lock. The frame height is not stored: the installed source is asked on each
 * call.
 */
#include "platform/device/ScreenKeyboard.h"

#include <utility>

namespace platform {

namespace {

// Read and written on the main thread only, like the widgets that ask.
struct State {
    bool visible = false;
    bool inputBoxHidden = false;
    ScreenKeyboard::FrameSource frame;
};

State& state() {
    static State s;
    return s;
}

} // namespace

bool ScreenKeyboard::visible() {
    return state().visible;
}

void ScreenKeyboard::setVisible(bool up) {
    state().visible = up;
}

std::optional<float> ScreenKeyboard::visibleFrameHeight() {
    // Calling an empty std::function would throw, so without a source the answer is nullopt.
    const auto& source = state().frame;
    return source ? source() : std::nullopt;
}

void ScreenKeyboard::setFrameSource(FrameSource source) {
    state().frame = std::move(source);
}

void ScreenKeyboard::hideInputBox() {
    state().inputBoxHidden = true;
}

bool ScreenKeyboard::inputBoxHidden() {
    return state().inputBoxHidden;
}

void ScreenKeyboard::reset() {
    // Assigning a fresh State also drops the installed frame source.
    state() = State{};
}

} // namespace platform
