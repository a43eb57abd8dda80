/*
 * Renders each string to a texture once and hands it back on later frames. The constructor settles
 * on the first font file that opens; get() opens further sizes through font() and stamps entries
 * with the frame counter, which endFrame() advances before dropping stale ones.
 */
#include "apps/desktop/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace desktop {

namespace {
constexpr int kMinPx = 4, kMaxPx = 256;
/// Frames a texture survives unused: covers a blinking label without keeping every timer value.
constexpr std::uint64_t kKeepFrames = 90;
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::vector<std::string>& fontFiles)
    : renderer_(renderer) {
    // SDL_ttf is started only if it is not running yet, and the destructor quits it only in that
    // case.
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            problem_ = std::string("SDL_ttf did not start: ") + TTF_GetError();
            return;
        }
        ownsTtf_ = true;
    }
    if (fontFiles.empty()) problem_ = "the theme names no font file";
    for (const std::string& f : fontFiles) {
        // Open once to check the file really is a font; sizes are opened on demand.
        if (TTF_Font* probe = TTF_OpenFont(f.c_str(), 16)) {
            fonts_[16] = probe;
            fontFile_ = f;
            // Complaints about earlier files no longer matter once one opens.
            problem_.clear();
            break;
        }
        problem_ += (problem_.empty() ? "" : "; ") + f + ": " + TTF_GetError();
    }
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        SDL_DestroyTexture(e.texture);
    for (auto& [px, f] : fonts_)
        TTF_CloseFont(f);
    if (ownsTtf_) TTF_Quit();
}

TTF_Font* TextCache::font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), px);
    fonts_[px] = f; // a null is remembered too: no retry every frame
    return f;
}

const TextCache::Entry* TextCache::get(const std::string& text, int px) {
    if (text.empty() || usingFallback()) return nullptr;
    px = std::clamp(px, kMinPx, kMaxPx);
    std::string key = std::to_string(px);
    // The separator keeps size and text apart: without it, size 12 with "34" and size 123 with "4"
    // would share a key.
    key += '\x1f';
    key += text;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = font(px)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // A failed render is stored too, so it is not retried while the text stays in use. The pointer
    // survives later insertions, but endFrame() may erase its entry.
    auto& stored = entries_[key] = e;
    return stored.texture ? &stored : nullptr;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry used in this frame has age 1 here; it goes at age 91, after 90 frames without
        // use.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace desktop
