#pragma once
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <SDL.h>

#include <optional>

namespace engine {
class Input;
}

namespace desktop {

/// Turns SDL's mouse, wheel, key and text events into the engine's input, and SDL's text input on
/// and off as a focused text field asks. Window coordinates (origin top-left, in window units) go
/// to engine pixels (origin bottom-left, in the renderer's output pixels).
class SdlInput {
  public:
    /// The window-to-output scale (high-density displays) and the output height in pixels.
    void setMapping(float scaleX, float scaleY, int outputHeight);
    [[nodiscard]] engine::Vector2 toEngine(int x, int y) const;
    /// Engine pixels back to window coordinates (for events made on purpose, by the script driver).
    [[nodiscard]] SDL_Point toWindow(engine::Vector2 p) const;

    /// Feeds one event; true when it was an input event and went to `input`.
    bool feed(const SDL_Event& e, engine::Input& input);
    /// Starts or stops SDL's text input to match `input.textInputWanted()`.
    void syncTextInput(const engine::Input& input);
    [[nodiscard]] bool textInputOn() const { return textOn_; }

    /// The engine key of an SDL key, and back.
    [[nodiscard]] static std::optional<engine::Key> keyOf(SDL_Keycode k);
    [[nodiscard]] static SDL_Keycode keycodeOf(engine::Key k);

  private:
    float scaleX_ = 1, scaleY_ = 1;
    int outputH_ = 0;
    bool textOn_ = false;
    bool synced_ = false;
};

} // namespace desktop
