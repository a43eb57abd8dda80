/*
 * Sets up an SDL renderer over either a window or a surface in memory, and gets finished frames
 * out of it by presenting them or reading them back. Both factories fill a new object step by
 * step; when a step fails they return null with a message, and the destructor releases whatever
 * was made so far. Which of the window and the surface is set decides how a frame is finished.
 * Saving a frame chains the pixel read and the PNG writer.
 */
#include "apps/desktop/RenderSurface.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

namespace desktop {

std::unique_ptr<RenderSurface> RenderSurface::offscreen(int w, int h, std::string& error) {
    // Built with new because the constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<RenderSurface> s(new RenderSurface());
    // RGBA32 means the byte order R, G, B, A in memory on any endianness, the same layout that
    // readPixels asks for.
    s->target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s->target_) {
        error = std::string("cannot make a ") + std::to_string(w) + "x" + std::to_string(h) +
                " offscreen frame: " + SDL_GetError();
        return nullptr;
    }
    // The renderer draws straight into target_ without owning it, so the surface has to stay alive
    // as long as the renderer.
    s->renderer_ = SDL_CreateSoftwareRenderer(s->target_);
    if (!s->renderer_) {
        error = std::string("cannot start the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return s;
}

std::unique_ptr<RenderSurface> RenderSurface::window(const std::string& title, int w, int h,
                                                     std::string& error) {
    std::unique_ptr<RenderSurface> s(new RenderSurface());
    s->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    s->renderer_ = SDL_CreateRenderer(s->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The fallback asks for no vsync, which is why vsync_ is read from the renderer that was
    // really created. If that query fails it stays false.
    if (!s->renderer_) s->renderer_ = SDL_CreateRenderer(s->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!s->renderer_) {
        error = std::string("cannot start a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(s->renderer_, &info) == 0)
        s->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return s;
}

// The renderer goes first because it draws into the surface or window released after it. The null
// checks cover objects whose factory gave up halfway.
RenderSurface::~RenderSurface() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
}

std::string RenderSurface::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

// Offscreen there is nothing to show, but SDL queues draw commands, and the flush makes them reach
// the surface's pixels.
void RenderSurface::present() {
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

// For a window, call this before present(), since SDL leaves the back buffer's contents undefined
// afterwards.
bool RenderSurface::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height,
                               std::string& error) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        error = std::string("cannot read the frame size: ") + SDL_GetError();
        return false;
    }
    // Four bytes per pixel without row padding: 1280 x 720 takes 3,686,400 bytes with a pitch of
    // 5,120. The casts come before the multiplication so that it is not done in int.
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool RenderSurface::savePng(const std::string& file, std::string& error) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    return readPixels(rgba, w, h, error) && writePng(file, rgba, w, h, error);
}

bool writePng(const std::string& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
    // The PNG encoder cannot see the buffer's length, so a short one is refused here; surplus
    // bytes are ignored.
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no frame to write";
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = file + ": cannot write the PNG file";
        return false;
    }
    return true;
}

} // namespace desktop
