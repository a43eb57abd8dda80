/*
 * Draws 2D shapes and text through SDL by collecting coloured triangles and sending them in
 * batches. Shapes end in triangle, which appends to verts_ and flushes when the batch changes
 * between opaque and blended. Rectangles and cached text go straight to the renderer and therefore
 * flush first, because whatever is drawn later must land on top. A frame starts with beginFrame
 * and has to finish with endFrame, or the last batch is not sent.
 */
#include "apps/desktop/Painter.h"

#include "apps/desktop/TextCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace desktop {

using engine::Color;
using engine::Vector2;

namespace {

// Clamps each channel to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The
// texture coordinates are unused, as batches are drawn without a texture.
SDL_Vertex vertex(Vector2 p, Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return SDL_Vertex{{p.x, p.y}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, {0, 0}};
}

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// The stroke font's glyphs are about this many units tall for one line.
constexpr float kStrokeFontLine = 12.0f;

} // namespace

// If the renderer cannot be queried, soft edges stay off, which is the cheaper choice.
Painter::Painter(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), textCache_(text) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Soft edges are many small blended triangles: cheap on a GPU, the bulk of a frame in software.
    SDL_RendererInfo info{};
    softEdges_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    beginFrame();
}

void Painter::beginFrame() {
    // Read again each frame, so a resized window is followed.
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    triangles_ = 0;
}

void Painter::endFrame() {
    flush();
    textCache_.endFrame();
}

void Painter::clear(Color c) {
    // Triangles still waiting would be wiped by the clear anyway, so they are dropped and not
    // drawn. The background is opaque whatever the colour's alpha.
    verts_.clear();
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void Painter::flush() {
    if (verts_.empty()) return;
    // Opaque runs go without blending: SDL's software rasteriser blends a triangle through a scratch
    // surface of its bounding box, several times the cost of filling it.
    SDL_SetRenderDrawBlendMode(renderer_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // No index list: every three vertices in a row form one triangle, which is why triangle always
    // appends three.
    SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
    triangles_ += verts_.size() / 3;
    verts_.clear();
}

void Painter::triangle(Vector2 a, Vector2 b, Vector2 c, Color ca, Color cb, Color cc) {
    if (ca.a <= 0 && cb.a <= 0 && cc.a <= 0) return;
    SDL_Vertex va = vertex(a, ca), vb = vertex(b, cb), vc = vertex(c, cc);
    // Decided on the rounded bytes and not the floats, so an alpha of 0.999 becomes 255 and counts
    // as opaque.
    const bool opaque = va.color.a == 255 && vb.color.a == 255 && vc.color.a == 255;
    // The waiting triangles must go out before the mode changes, since one batch has one blend
    // mode; this also keeps the drawing order.
    if (opaque != batchOpaque_) {
        flush();
        batchOpaque_ = opaque;
    }
    verts_.push_back(va);
    verts_.push_back(vb);
    verts_.push_back(vc);
}

// Fans out from the first point, so n points give n - 2 triangles. The result is right only for
// convex outlines, in either winding.
void Painter::convex(const Vector2* pts, std::size_t n, Color c) {
    if (n < 3 || c.a <= 0) return;
    if (n == 4 && fillAxisAlignedRect(pts, c)) return;
    for (std::size_t i = 1; i + 1 < n; ++i)
        triangle(pts[0], pts[i], pts[i + 1], c, c, c);
}

void Painter::convexSoft(const std::vector<Vector2>& pts, Color c) {
    const std::size_t n = pts.size();
    if (n < 3 || c.a <= 0) return;
    if (!softEdges_) {
        convex(pts, c);
        return;
    }
    // The mean of the corners lies inside a convex shape, so the direction from it to a corner
    // points outwards.
    Vector2 centre{};
    for (auto& p : pts)
        centre += p;
    centre = centre / static_cast<float>(n);
    // Inset by half a pixel, then fade out over one pixel: edges look smooth on a rasteriser without
    // anti-aliasing.
    scratch_.resize(n);
    std::vector<Vector2> outer(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 d = (pts[i] - centre).normalized();
        scratch_[i] = pts[i] - d * 0.5f;
        outer[i] = pts[i] + d * 0.5f;
    }
    convex(scratch_.data(), n, c);
    Color faded{c.r, c.g, c.b, 0};
    // One quad per edge joins the full-colour inner outline to the transparent outer one; the
    // modulo closes the ring from the last corner to the first.
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        triangle(scratch_[i], outer[i], outer[j], c, faded, faded);
        triangle(scratch_[i], outer[j], scratch_[j], c, faded, c);
    }
}

// Returns false without drawing anything when the four points are no upright rectangle or are too
// thin, and convex then falls back to triangles.
bool Painter::fillAxisAlignedRect(const Vector2* p, Color c) {
    // Most of the table is boxes seen straight from above. SDL's software rasteriser tests every pixel
    // of a triangle's bounding box, while a rectangle fill writes spans: several times faster on the
    // large surfaces (rail, bed, panels).
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // The corners may start along a horizontal or a vertical edge, so both orders are tried, with
    // a tolerance for rounding in the projection.
    const bool xFirst =
        same(p[0].y, p[1].y) && same(p[1].x, p[2].x) && same(p[2].y, p[3].y) && same(p[3].x, p[0].x);
    const bool yFirst =
        same(p[0].x, p[1].x) && same(p[1].y, p[2].y) && same(p[2].x, p[3].x) && same(p[3].y, p[0].y);
    if (!xFirst && !yFirst) return false;
    // Three corners are enough, because the fourth shares its x and y with them.
    const float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
    const float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
    // A side under one pixel could round to nothing in the fill below.
    if (x1 - x0 < 1 || y1 - y0 < 1) return false;
    flush();
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    // Pixel centres inside the rectangle, as the triangle rasteriser would choose them.
    const float rx0 = std::round(x0), ry0 = std::round(y0);
    // From x 10.4 to 20.6 this fills pixels 10 to 20, eleven columns, whose centres 10.5 to 20.5
    // all lie inside. Rounding the edges and not the width lets neighbouring boxes meet without a
    // gap.
    SDL_FRect r{rx0, ry0, std::round(x1) - rx0, std::round(y1) - ry0};
    SDL_RenderFillRectF(renderer_, &r);
    triangles_ += 2;
    return true;
}

int Painter::segmentsFor(float r) {
    // A radius of 50 gives 45 segments; below about 14 pixels it stays at 12, and from about 107
    // on at 96.
    return std::clamp(static_cast<int>(r * 0.9f), 12, 96);
}

void Painter::disc(Vector2 center, float r, Color c) {
    if (r <= 0) return;
    const int n = segmentsFor(r);
    std::vector<Vector2> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        pts[static_cast<std::size_t>(i)] = center + Vector2{std::cos(a), std::sin(a)} * r;
    }
    convexSoft(pts, c);
}

void Painter::circleOutline(Vector2 center, float r, float width, Color c) {
    if (r <= 0 || width <= 0 || c.a <= 0) return;
    const int n = segmentsFor(r);
    // A stroke wider than twice the radius would turn the inner radius negative, so it stops at 0
    // and the ring becomes a full disc.
    const float r0 = std::max(0.0f, r - width * 0.5f), r1 = r + width * 0.5f;
    for (int i = 0; i < n; ++i) {
        float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(n);
        Vector2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        triangle(center + d0 * r0, center + d0 * r1, center + d1 * r1, c, c, c);
        triangle(center + d0 * r0, center + d1 * r1, center + d1 * r0, c, c, c);
    }
}

void Painter::polyline(const std::vector<Vector2>& pts, float width, Color c0, Color c1) {
    if (pts.size() < 2 || width <= 0) return;
    const float half = std::max(width, 1.0f) * 0.5f;
    // The colour runs by distance along the path, not by point count, so the full length has to be
    // known first. With segments of 30 and 10 the bend gets t = 30 / 40 = 0.75.
    float total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += Vector2::distance(pts[i - 1], pts[i]);
    float run = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Vector2 a = pts[i - 1], b = pts[i];
        float len = Vector2::distance(a, b);
        Color ca = lerp(c0, c1, total > 0 ? run / total : 0);
        run += len;
        Color cb = lerp(c0, c1, total > 0 ? run / total : 1);
        // Comes after run has advanced, so skipping a tiny segment does not shift later colours;
        // it also avoids dividing by a length near zero.
        if (len < 1e-3f) continue;
        Vector2 d = (b - a) / len;
        // The segment's direction turned by a quarter and scaled to half the width, which gives
        // the four corners of its quad.
        Vector2 nrm{-d.y * half, d.x * half};
        triangle(a + nrm, b + nrm, b - nrm, ca, cb, cb);
        triangle(a + nrm, b - nrm, a - nrm, ca, cb, ca);
    }
    // Round joints and ends so bends do not show notches.
    if (half >= 1.5f) {
        run = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (i > 0) run += Vector2::distance(pts[i - 1], pts[i]);
            Color c = lerp(c0, c1, total > 0 ? run / total : 0);
            const int n = 12;
            for (int k = 0; k < n; ++k) {
                float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / n;
                float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k + 1) / n;
                triangle(pts[i], pts[i] + Vector2{std::cos(a0), std::sin(a0)} * half,
                         pts[i] + Vector2{std::cos(a1), std::sin(a1)} * half, c, c, c);
            }
        }
    }
}

// Has to choose font and size exactly as text does, or layouts built on it would not fit what is
// drawn. In the fallback the height is px, however many lines the text has.
Vector2 Painter::measureText(const std::string& text, float px) {
    if (text.empty()) return {};
    if (textCache_.usingFallback()) {
        float s = px / kStrokeFontLine;
        return {static_cast<float>(stb_easy_font_width(const_cast<char*>(text.c_str()))) * s, px};
    }
    // The size is rounded to whole pixels, so 15.6 asks the cache for 16 and the result is the
    // entry's real size, not px.
    const auto* e = textCache_.get(text, static_cast<int>(std::lround(px)));
    return e ? Vector2{static_cast<float>(e->width), static_cast<float>(e->height)} : Vector2{};
}

void Painter::text(const std::string& text, Vector2 topLeft, float px, Color c) {
    if (text.empty() || c.a <= 0 || px < 1) return;
    if (textCache_.usingFallback()) {
        // Stroke font: quads of 4 vertices (x, y, z, rgba) written by stb_easy_font.
        static thread_local std::vector<char> buf(1 << 16);
        const float s = px / kStrokeFontLine;
        int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buf.data(),
                                        static_cast<int>(buf.size()));
        // Mirrors the 16-byte vertex that stb_easy_font writes, so the order and types of its
        // fields must not change. The buffer of 65536 bytes holds 1024 quads.
        struct V {
            float x, y, z;
            unsigned char rgba[4];
        };
        const V* v = reinterpret_cast<const V*>(buf.data());
        for (int q = 0; q < quads; ++q) {
            Vector2 p[4];
            for (int k = 0; k < 4; ++k)
                p[k] = topLeft + Vector2{v[q * 4 + k].x * s, v[q * 4 + k].y * s};
            // The strokes are upright boxes, so those at least a pixel thick take the quick
            // rectangle path in convex.
            convex(p, 4, c);
        }
        return;
    }
    const auto* e = textCache_.get(text, static_cast<int>(std::lround(px)));
    if (!e) return;
    // The copy below bypasses the batch, so shapes queued earlier must be drawn now or they would
    // cover the text.
    flush();
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Colour and alpha stay set on the cached texture, so both are set before every copy, even for
    // text drawn before.
    SDL_SetTextureColorMod(e->texture, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(e->texture, byte(c.a));
    SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(e->width), static_cast<float>(e->height)};
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

} // namespace desktop
