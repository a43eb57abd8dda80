#pragma once
#include "engine/input/Clipboard.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The primary pointer (mouse or first finger), in screen pixels with the origin bottom-left, the
/// scroll wheel and the keyboard. Front ends and tests feed it; scripts read it during the frame.
class Input {
  public:
    // Feeding (front end, tests). Takes effect in the next frame.
    void pointerDown(Vector2 screen);
    void pointerMove(Vector2 screen);
    void pointerUp(Vector2 screen);
    /// Wheel movement in notches (y > 0: away from the player, scrolls up).
    void scrollWheel(Vector2 notches);
    void keyDown(Key key, bool shift = false, bool ctrl = false);
    /// Text typed (UTF-8), after the keyboard layout and input method made it.
    void textEntered(const std::string& utf8);

    // Reading (scripts).
    [[nodiscard]] bool pointerHeld() const { return held_; }
    [[nodiscard]] bool pointerWentDown() const { return wentDown_; }
    [[nodiscard]] bool pointerWentUp() const { return wentUp_; }
    [[nodiscard]] Vector2 pointerPosition() const { return position_; }
    /// Pointer movement of this frame in pixels.
    [[nodiscard]] Vector2 pointerDelta() const { return delta_; }
    /// "Mouse X" / "Mouse Y": this frame's movement times the axis sensitivity.
    [[nodiscard]] float axis(std::string_view name) const;
    /// Wheel notches of this frame.
    [[nodiscard]] Vector2 scrollDelta() const { return scroll_; }
    /// This frame's key presses and text, in the order they came.
    [[nodiscard]] const std::vector<KeyboardEvent>& keyboardEvents() const { return keys_; }
    [[nodiscard]] bool keyWentDown(Key key) const;

    /// Where copy and paste go: the installed clipboard, or one of this object's own.
    [[nodiscard]] Clipboard& clipboard() { return clipboard_ ? *clipboard_ : ownClipboard_; }
    void setClipboard(Clipboard* c) { clipboard_ = c; }

    /// Whether a text field wants typed text (the front end then turns its text input on).
    [[nodiscard]] bool textInputWanted() const { return textWanted_; }
    void setTextInputWanted(bool on) { textWanted_ = on; }
    void setAxisSensitivity(float s) { sensitivity_ = s; }

    [[nodiscard]] float screenWidth() const { return screenWidth_; }
    [[nodiscard]] float screenHeight() const { return screenHeight_; }
    void setScreenSize(float w, float h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    /// Loop plumbing: apply fed events at frame start, clear the per-frame flags at frame end.
    void beginFrame();
    void endFrame();

  private:
    bool held_ = false, wentDown_ = false, wentUp_ = false;
    bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
    Vector2 position_{}, pendingPosition_{}, lastFramePosition_{}, delta_{};
    Vector2 scroll_{}, pendingScroll_{};
    std::vector<KeyboardEvent> keys_, pendingKeys_;
    MemoryClipboard ownClipboard_;
    Clipboard* clipboard_ = nullptr;
    bool textWanted_ = false;
    float sensitivity_ = 0.1f;
    float screenWidth_ = 1280, screenHeight_ = 720;
};

} // namespace engine
