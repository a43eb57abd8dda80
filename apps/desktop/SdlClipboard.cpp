/*
 * Passes text between the engine's clipboard interface and SDL, copying SDL's buffer into a string
 * before freeing it.
 */
#include "apps/desktop/SdlClipboard.h"

#include <SDL.h>

namespace desktop {

std::string SdlClipboard::text() const {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void SdlClipboard::setText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

} // namespace desktop
