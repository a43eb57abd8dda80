#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace desktop {

/// Rendered text, kept as white textures per (text, pixel size) and tinted when drawn. When no font
/// file opens it falls back to a built-in stroke font (drawn as geometry by the painter) and says why.
class TextCache {
  public:
    /// Tries `fontFiles` in order with the renderer the textures are for.
    TextCache(SDL_Renderer* renderer, const std::vector<std::string>& fontFiles);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// True when no font file could be opened (the painter then uses the stroke font).
    [[nodiscard]] bool usingFallback() const { return fontFile_.empty(); }
    /// The font in use, or "" for the fallback.
    [[nodiscard]] const std::string& fontFile() const { return fontFile_; }
    /// Why the fallback is in use ("" when a font opened).
    [[nodiscard]] const std::string& problem() const { return problem_; }

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    /// White text `px` pixels in font size; null for empty text, the fallback, or a render failure.
    const Entry* get(const std::string& text, int px);
    /// Drops textures not used for a while; call once per frame.
    void endFrame();

  private:
    TTF_Font* font(int px);

    SDL_Renderer* renderer_;
    std::string fontFile_, problem_;
    bool ownsTtf_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
};

} // namespace desktop
