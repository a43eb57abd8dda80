/*
 * Recomputes a screen's vertical offset from scratch in each lateUpdate. The field's rectangle and
 * the flag are set from outside; the keyboard height and the field's distance from the bottom are
 * compared as percentages, and the shortfall becomes the lift.
 */
#include "game/lobby/InputfieldSlideScreen.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/RectTransformExtension.h"
#include "platform/device/ScreenKeyboard.h"

namespace game {

void InputfieldSlideScreen::deserialize(engine::FieldReader& f) {
    f.ref("canvas", canvas);
    f.ref("childRectTransform", childRectTransform);
}

void InputfieldSlideScreen::awake() {
    if (!canvas) canvas = engine::Canvas::of(gameObject());
}

float InputfieldSlideScreen::GetKeyboardHeight(float screenHeight) {
    const auto frame = platform::ScreenKeyboard::visibleFrameHeight();
    return frame ? screenHeight - *frame : 0.0f;
}

void InputfieldSlideScreen::lateUpdate() {
    auto* screen = gameObject().getComponent<engine::RectTransform>();
    if (!screen) return;
    // Back to rest before measuring, so the previous frame's lift does not enter this frame's
    // result.
    screen->setAnchoredPosition({0, 0});
    if (!InputFieldActive || !childRectTransform || !platform::ScreenKeyboard::visible()) return;
    auto* app = engine::Application::currentOrNull();
    const float h = app ? app->input().screenHeight() : 0.0f;
    // Guards the divisions by h below.
    if (h <= 0) return;
    const engine::Rect r = RectTransformExtension::GetScreenRect(*childRectTransform, canvas, h);
    // Shares of the screen height, in percent: what the keyboard covers, and what lies below the field.
    const float keyboard = GetKeyboardHeight(h) / h * 100.0f;
    const float below = (h - (r.y + r.height)) / h * 100.0f;
    // At h 1000, a keyboard of 400 and a field ending at 900 give 40 and 10; a screen 800 high
    // rises 30 * 8 + 4 = 244.
    if (keyboard > below)
        screen->setAnchoredPosition({0, (keyboard - below) * (screen->height() / 100.0f) + 4.0f});
}

} // namespace game
