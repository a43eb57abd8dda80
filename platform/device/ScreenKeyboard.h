#pragma once
#include <functional>
#include <optional>

namespace platform {

/// The phone's on-screen keyboard as the screens see it: whether it is up, and the height of the
/// part of the window it leaves uncovered. A desktop has no on-screen keyboard: it is never up and
/// the frame is unknown. Tests and a touch front end install their own.
class ScreenKeyboard {
  public:
    /// Height in pixels of the visible display frame, or nothing when the platform cannot say.
    using FrameSource = std::function<std::optional<float>()>;

    [[nodiscard]] static bool visible();
    static void setVisible(bool up);
    /// The visible frame's height; nothing when no source is installed or it fails.
    [[nodiscard]] static std::optional<float> visibleFrameHeight();
    static void setFrameSource(FrameSource source);
    /// Asks for no separate text-entry box above the keyboard (the field itself shows the text).
    static void hideInputBox();
    [[nodiscard]] static bool inputBoxHidden();
    /// Back to the desktop's: no keyboard, no frame, the entry box shown.
    static void reset();
};

} // namespace platform
