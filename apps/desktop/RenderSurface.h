#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace desktop {

/// Where frames go: a window (accelerated renderer with vsync when there is one, software otherwise)
/// or an offscreen software target that needs no display at all.
class RenderSurface {
  public:
    /// A w x h software target (no window, no video driver needed). Null with `error` on failure.
    [[nodiscard]] static std::unique_ptr<RenderSurface> offscreen(int w, int h, std::string& error);
    /// A resizable window. Null with `error` on failure.
    [[nodiscard]] static std::unique_ptr<RenderSurface> window(const std::string& title, int w, int h,
                                                               std::string& error);
    ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    /// Null offscreen.
    [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }
    /// The renderer's name ("software", "opengl", ...).
    [[nodiscard]] std::string rendererName() const;
    /// Whether presenting waits for the display's refresh.
    [[nodiscard]] bool vsync() const { return vsync_; }

    /// Shows the frame (windows only; offscreen frames stay in the target).
    void present();
    /// The current frame as RGBA, rows top to bottom.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height, std::string& error) const;
    /// Writes the current frame as a PNG file.
    bool savePng(const std::string& file, std::string& error) const;

  private:
    RenderSurface() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

/// Writes RGBA pixels (rows top to bottom) as a PNG file.
bool writePng(const std::string& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error);

} // namespace desktop
