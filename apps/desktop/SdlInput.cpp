/*
 * Translates SDL events into calls on the engine's input. setMapping() supplies the scales and
 * output height behind toEngine() and toWindow(), so it has to run before pointer events are fed
 * and again when the sizes change. syncTextInput() records the text state that feed() consults
 * before it passes typed text on.
 */
#include "apps/desktop/SdlInput.h"

#include "engine/input/Input.h"

#include <cmath>
#include <utility>

namespace desktop {

namespace {
// Order matters for the way back: keycodeOf() takes the first match, so Enter becomes SDLK_RETURN
// and not the keypad key.
constexpr std::pair<SDL_Keycode, engine::Key> kKeys[] = {
    {SDLK_RETURN, engine::Key::Enter},  {SDLK_KP_ENTER, engine::Key::Enter},
    {SDLK_ESCAPE, engine::Key::Escape}, {SDLK_BACKSPACE, engine::Key::Backspace},
    {SDLK_DELETE, engine::Key::Delete}, {SDLK_LEFT, engine::Key::Left},
    {SDLK_RIGHT, engine::Key::Right},   {SDLK_UP, engine::Key::Up},
    {SDLK_DOWN, engine::Key::Down},     {SDLK_HOME, engine::Key::Home},
    {SDLK_END, engine::Key::End},       {SDLK_TAB, engine::Key::Tab},
    {SDLK_a, engine::Key::A},           {SDLK_c, engine::Key::C},
    {SDLK_v, engine::Key::V},           {SDLK_x, engine::Key::X},
};
} // namespace

std::optional<engine::Key> SdlInput::keyOf(SDL_Keycode k) {
    for (auto& [sdl, key] : kKeys)
        if (sdl == k) return key;
    return std::nullopt;
}

SDL_Keycode SdlInput::keycodeOf(engine::Key k) {
    for (auto& [sdl, key] : kKeys)
        if (key == k) return sdl;
    return SDLK_UNKNOWN;
}

void SdlInput::setMapping(float scaleX, float scaleY, int outputHeight) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    outputH_ = outputHeight;
}

engine::Vector2 SdlInput::toEngine(int x, int y) const {
    // With scale 2 and output height 1200, window point (100, 50) becomes (200, 1200 - 100) =
    // (200, 1100).
    return {static_cast<float>(x) * scaleX_, static_cast<float>(outputH_) - static_cast<float>(y) * scaleY_};
}

SDL_Point SdlInput::toWindow(engine::Vector2 p) const {
    // Undoes toEngine(), rounding to the nearest window unit: (200, 1100) goes back to (100, 50).
    // Neither scale may be zero.
    return {static_cast<int>(std::lround(p.x / scaleX_)),
            static_cast<int>(std::lround((static_cast<float>(outputH_) - p.y) / scaleY_))};
}

bool SdlInput::feed(const SDL_Event& e, engine::Input& input) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        input.pointerDown(toEngine(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEMOTION:
        input.pointerMove(toEngine(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        input.pointerUp(toEngine(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEWHEEL: {
        // SDL marks reversed scrolling with this direction; the factor -1 turns the amounts back.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.scrollWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
        return true;
    }
    case SDL_KEYDOWN: {
        auto key = keyOf(e.key.keysym.sym);
        // Keys outside the table count as not handled; typed characters come separately, as
        // SDL_TEXTINPUT.
        if (!key) return false;
        const Uint16 mod = e.key.keysym.mod;
        // Ctrl and the GUI key (Command on a Mac) are reported as one modifier.
        input.keyDown(*key, (mod & KMOD_SHIFT) != 0, (mod & (KMOD_CTRL | KMOD_GUI)) != 0);
        return true;
    }
    case SDL_TEXTINPUT:
        // SDL also reports text while text input is off on some platforms: only a focused field wants it.
        if (!textOn_) return false;
        input.textEntered(e.text.text);
        return true;
    default:
        return false;
    }
}

void SdlInput::syncTextInput(const engine::Input& input) {
    const bool want = input.textInputWanted();
    // SDL starts with text input on: the first call sets it either way.
    if (synced_ && want == textOn_) return;
    synced_ = true;
    textOn_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace desktop
