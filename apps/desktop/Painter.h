#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

class TextCache;

/// Batched 2D drawing on an SDL renderer in screen pixels (origin top-left, y down): convex
/// polygons, discs, polylines and text. Geometry is collected and sent in one call per run of
/// untextured triangles, so a frame of the table is a handful of draw calls.
class Painter {
  public:
    Painter(SDL_Renderer* renderer, TextCache& text);

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// Re-reads the output size; call at the start of each frame.
    void beginFrame();
    /// Sends what is batched and ends the frame (text cache housekeeping).
    void endFrame();
    void clear(engine::Color c);

    /// Filled convex polygon (any winding).
    void convex(const engine::Vector2* pts, std::size_t n, engine::Color c);
    void convex(const std::vector<engine::Vector2>& pts, engine::Color c) {
        convex(pts.data(), pts.size(), c);
    }
    /// Same with a one-pixel soft edge, which stands in for anti-aliasing on round shapes (hard-edged
    /// on the software renderer, where blending is dear).
    void convexSoft(const std::vector<engine::Vector2>& pts, engine::Color c);
    void triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color ca, engine::Color cb,
                  engine::Color cc);
    /// A disc of radius r (pixels), soft-edged.
    void disc(engine::Vector2 center, float r, engine::Color c);
    /// A circle outline `width` pixels wide, centred on radius r.
    void circleOutline(engine::Vector2 center, float r, float width, engine::Color c);
    /// A polyline `width` pixels wide with round joints, colour blended from c0 to c1 along it.
    void polyline(const std::vector<engine::Vector2>& pts, float width, engine::Color c0, engine::Color c1);

    /// Size in pixels of `text` at font size `px`.
    [[nodiscard]] engine::Vector2 measureText(const std::string& text, float px);
    /// Draws one line of text with its top-left corner at `topLeft`.
    void text(const std::string& text, engine::Vector2 topLeft, float px, engine::Color c);

    /// Points on a circle of radius r (pixels) for a smooth outline at that size.
    [[nodiscard]] static int segmentsFor(float r);

    /// Triangles sent since the last beginFrame.
    [[nodiscard]] std::size_t trianglesThisFrame() const { return triangles_; }

    /// Sends the batched geometry now.
    void flush();

  private:
    /// Fills `p` (4 points) as a rectangle when its edges run along the axes.
    bool fillAxisAlignedRect(const engine::Vector2* p, engine::Color c);

    SDL_Renderer* renderer_;
    TextCache& textCache_;
    std::vector<SDL_Vertex> verts_;
    std::vector<engine::Vector2> scratch_;
    int width_ = 0, height_ = 0;
    std::size_t triangles_ = 0;
    bool batchOpaque_ = true;
    bool softEdges_ = true;
};

} // namespace desktop
