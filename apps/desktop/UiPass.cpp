/*
 * Draws the UI tree of the given canvases through the frame's painter and looks.
 * drawScreenCanvases() sorts the canvases and walks each one with drawObject(), which skips hidden
 * subtrees, draws the object's own image, text or generated widget, and then recurses through
 * drawChildren(), so children land on top of their parents. Quads keep one corner order
 * throughout: corner 0 is the origin, 1 lies up the height, 3 along the width and 2 opposite.
 * Scroll views narrow the renderer's clip around their children, so the painter is flushed at each
 * clip change.
 */
#include "apps/desktop/UiPass.h"

#include "apps/desktop/LookLibrary.h"
#include "apps/desktop/Painter.h"
#include "apps/desktop/ScreenMapping.h"
#include "apps/desktop/Theme.h"
#include "apps/desktop/shapes/FillRegions.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>

namespace desktop {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

bool zeroScale(const GameObject& g) {
    // One axis at 0 already leaves no area to draw; z has no say in a flat element.
    Vector3 s = g.transform().localScale();
    return s.x == 0 || s.y == 0;
}

// A fully transparent graphic counts as not drawn, so drawObject() may put a generated widget in
// its place.
bool graphicShows(const engine::Graphic& gr) {
    return gr.enabled() && gr.color.a > 0;
}

/// The focused field whose label `g` is, or null.
const engine::InputField* editedField(const GameObject& g) {
    const auto* txt = g.getComponent<engine::Text>();
    // Climbs to an ancestor field that names this very text as its textComponent; a field with
    // another label does not end the search.
    for (const GameObject* p = g.parent(); p && txt; p = p->parent())
        if (auto* f = p->getComponent<engine::InputField>(); f && f->textComponent == txt)
            return f->isFocused() ? f : nullptr;
    return nullptr;
}

/// The part of `s` before code point `n`.
std::string prefix(const std::string& s, int n) {
    std::size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes look like 10xxxxxx and are not counted, so a character is never
        // cut: for "é1" and n = 1 the loop stops at byte 2, after both bytes of the accent. An n
        // past the end gives the whole string.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return s.substr(0, i);
}

/// Pixel bounds of a quad: min x, min y, max x, max y.
std::array<float, 4> extentOf(const Quad& q) {
    std::array<float, 4> e{q[0].x, q[0].y, q[0].x, q[0].y};
    for (auto& p : q)
        e = {std::min(e[0], p.x), std::min(e[1], p.y), std::max(e[2], p.x), std::max(e[3], p.y)};
    return e;
}

SDL_Rect boundsOf(const Quad& q) {
    const auto e = extentOf(q);
    // Rounds outwards so that partly covered pixels stay inside: 10.4 to 20.2 becomes x 10 with
    // width 11.
    const int x0 = static_cast<int>(std::floor(e[0])), y0 = static_cast<int>(std::floor(e[1]));
    return {x0, y0, static_cast<int>(std::ceil(e[2])) - x0, static_cast<int>(std::ceil(e[3])) - y0};
}

} // namespace

UiPass::UiPass(const Frame& frame, LookLibrary& looks) : frame_(frame), looks_(looks) {}

void UiPass::drawScreenCanvases(std::vector<engine::Canvas*>& canvases) {
    // Canvases that are not overlays come first, so overlays cover them; within each group a
    // higher sortingOrder is drawn later. The stable sort leaves equal canvases in the caller's
    // order, and the caller's vector itself is rearranged.
    std::stable_sort(canvases.begin(), canvases.end(), [](engine::Canvas* a, engine::Canvas* b) {
        if (a->isOverlay() != b->isOverlay()) return !a->isOverlay();
        return a->sortingOrder < b->sortingOrder;
    });
    for (engine::Canvas* c : canvases)
        drawCanvas(*c);
}

void UiPass::drawCanvas(engine::Canvas& canvas) {
    // A window resized since the last update is followed in this frame already.
    canvas.updateRootRect();
    const engine::Camera* cam = canvas.rootCanvas()->eventCamera();
    // Only an overlay can be mapped without a camera.
    if (!canvas.isOverlay() && !cam) return;
    drawObject(canvas.gameObject(), cam);
}

void UiPass::drawObject(GameObject& g, const engine::Camera* cam) {
    if (!g.activeSelf() || g.isDestroyed() || zeroScale(g)) return; // hidden by scale 0, with its subtree
    // Animations are not played here; a state named "Hidden" stands for one that shows nothing.
    if (auto* anim = g.getComponent<engine::Animator>();
        anim && anim->enabled() && anim->currentState() == "Hidden")
        return;
    // An object without a RectTransform draws nothing itself, but its children are still visited.
    if (auto* rt = g.getComponent<engine::RectTransform>()) {
        auto wc = rt->worldCorners();
        const ScreenMapping& view = frame_.view;
        Quad q{view.canvasToPixel(cam, wc[0]), view.canvasToPixel(cam, wc[1]), view.canvasToPixel(cam, wc[2]),
               view.canvasToPixel(cam, wc[3])};
        bool drew = false;
        if (auto* img = g.getComponent<engine::Image>(); img && graphicShows(*img)) {
            drawImage(*img, q);
            drew = true;
        }
        if (auto* txt = g.getComponent<engine::Text>(); txt && graphicShows(*txt)) {
            drawText(g, q);
            drew = true;
        }
        // Sliders draw from their state also under art of their own.
        if (!drew || g.getComponent<engine::Slider>()) drawGeneratedWidgets(g, q);
        // Counts objects that were reached and have a RectTransform, whether or not anything was
        // drawn for them.
        ++elements_;
    }
    drawChildren(g, cam);
}

void UiPass::drawChildren(GameObject& g, const engine::Camera* cam) {
    // A scroll view shows its content only inside its viewport.
    auto* scroll = g.getComponent<engine::ScrollRect>();
    // Without a viewport of its own, the scroll view's own rectangle does the clipping.
    engine::RectTransform* view =
        scroll ? (scroll->viewport ? scroll->viewport : g.getComponent<engine::RectTransform>()) : nullptr;
    SDL_Renderer* r = frame_.painter.renderer();
    SDL_Rect saved{};
    const bool wasClipped = view && SDL_RenderIsClipEnabled(r);
    if (view) {
        auto wc = view->worldCorners();
        const ScreenMapping& m = frame_.view;
        // The clip is an axis-aligned rectangle, so a rotated viewport clips to its bounding box.
        SDL_Rect clip = boundsOf({m.canvasToPixel(cam, wc[0]), m.canvasToPixel(cam, wc[1]),
                                  m.canvasToPixel(cam, wc[2]), m.canvasToPixel(cam, wc[3])});
        if (wasClipped) {
            SDL_RenderGetClipRect(r, &saved);
            // Inside another scroll view only the overlap may show, or the inner content would
            // spill out of the outer view. The outer clip stays in `saved` for the way back.
            SDL_IntersectRect(&saved, &clip, &clip);
        }
        // Shapes the painter still holds belong to the old clip and must go out before it changes;
        // the flush after the children does the same for the new one.
        frame_.painter.flush();
        SDL_RenderSetClipRect(r, &clip);
    }
    for (std::size_t i = 0; i < g.childCount(); ++i)
        drawObject(*g.child(i), cam);
    if (view) {
        frame_.painter.flush();
        // A null rectangle turns clipping off again.
        SDL_RenderSetClipRect(r, wasClipped ? &saved : nullptr);
    }
}

void UiPass::drawImage(engine::Image& img, const Quad& q) {
    Color c = img.color;
    if (auto* sel = img.gameObject().getComponent<engine::Selectable>()) {
        // Colour-tint feedback for widgets that have no sprite swap of their own.
        if (!sel->interactable())
            c = tint(c, Color{0.78f, 0.78f, 0.78f, 0.5f});
        else if (sel->isPressed() && sel->pressedSpriteName.empty())
            c = tint(c, Color{0.78f, 0.78f, 0.78f, 1});
    }
    const std::string& sprite = img.activeSpriteName();
    // An image without a sprite name is drawn with the default look in its own colour.
    Look look = sprite.empty() ? Look{} : looks_.lookForSprite(sprite);
    auto regions =
        img.type == engine::Image::Type::Filled
            ? shapes::fillRegions(img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount())
            : std::nullopt;
    // No value means the whole shape is drawn, while an empty list is a fill that covers nothing.
    if (regions && regions->empty()) return;
    frame_.shapes.drawShape(look, c, q, regions ? &*regions : nullptr);
}

void UiPass::drawText(GameObject& g, const Quad& q) {
    auto* txt = g.getComponent<engine::Text>();
    auto* rt = g.getComponent<engine::RectTransform>();
    const engine::InputField* field = editedField(g);
    if (txt->text().empty() && !field) return;
    // The font size is in canvas units, so it is scaled by pixel width over unit width: 300 pixels
    // for 200 units is 1.5, and size 20 is drawn at 30 pixels.
    const float lenU = (q[3] - q[0]).length();
    const float units = rt->rect().width;
    const float scale = units > 0 ? lenU / units : 1;
    const float px = static_cast<float>(txt->fontSize) * scale;
    // Text under 2 pixels is left out.
    if (px < 2) return;
    const auto [minX, minY, maxX, maxY] = extentOf(q);
    std::vector<std::string> lines;
    std::stringstream ss(txt->text());
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    if (lines.empty()) lines.emplace_back(); // an empty field still shows its caret
    Painter& painter = frame_.painter;
    const float lineH = px * engine::Text::kLineHeight * txt->lineSpacing;
    const float blockH = lineH * static_cast<float>(lines.size());
    const float fh = engine::horizontalFactor(txt->alignment), fv = engine::verticalFactor(txt->alignment);
    // The factor shares out the height left over: a box of 100 with a block of 40 and factor 0.5
    // starts 30 below the top. A block taller than the box makes the rest negative and sticks out.
    float y = minY + (maxY - minY - blockH) * fv;
    for (const std::string& l : lines) {
        Vector2 size = painter.measureText(l, px);
        float x = minX + (maxX - minX - size.x) * fh;
        // The selection belongs under the glyphs and the caret over them, hence one call on each
        // side of the text.
        if (field) drawFieldEditing(*field, x, y, lineH, px, true);
        painter.text(l, {x, y + (lineH - size.y) * 0.5f}, px, txt->color);
        if (field) drawFieldEditing(*field, x, y, lineH, px, false);
        y += lineH;
    }
}

void UiPass::drawFieldEditing(const engine::InputField& field, float x, float top, float lineH, float px,
                              bool behindText) {
    Painter& painter = frame_.painter;
    const std::string shown = field.displayText();
    // The x just before character n, found by measuring the text ahead of it.
    auto at = [&](int n) { return x + painter.measureText(prefix(shown, n), px).x; };
    auto box = [](float x0, float y0, float x1, float y1) {
        // Same corner order as the other quads; y1 is the lower edge because pixel y grows
        // downwards.
        return Quad{Vector2{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
    };
    const Theme& theme = looks_.theme();
    if (behindText) {
        if (field.hasSelection())
            frame_.shapes.drawShape(
                theme.widget("textSelection"), Color::white(),
                box(at(field.selectionStart()), top, at(field.selectionEnd()), top + lineH), nullptr);
        return;
    }
    // The caret is 8 % of the font size but at least 1.5 pixels wide: 2.4 at size 30, 1.5 at size
    // 12.
    const float cx = at(field.caretPosition()), w = std::max(1.5f, px * 0.08f);
    frame_.shapes.drawShape(theme.widget("caret"), Color::white(),
                            box(cx - w / 2, top + lineH * 0.1f, cx + w / 2, top + lineH * 0.9f), nullptr);
}

// Tries slider, toggle, button and input field in that order and draws only the first one found.
// An input field gets its box only while it has no text component.
void UiPass::drawGeneratedWidgets(GameObject& g, const Quad& q) {
    const Theme& theme = looks_.theme();
    LookPainter& shapes = frame_.shapes;
    if (auto* slider = g.getComponent<engine::Slider>()) {
        // Sliders draw from their state; art children, when the scene has them, draw on top.
        using D = engine::Slider::Direction;
        const bool vertical = slider->direction == D::BottomToTop || slider->direction == D::TopToBottom;
        const bool reversed = slider->direction == D::RightToLeft || slider->direction == D::TopToBottom;
        // Clamped so that fill and handle centre stay on the track.
        const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        // Cuts a part out of the slider's quad along its own axes, u along the width and v up the
        // height, so a rotated slider keeps its parts in place.
        auto sub = [&](float u0, float v0, float u1, float v1) {
            const Vector2 o = q[0], du = q[3] - q[0], dv = q[1] - q[0];
            auto m = [&](float u, float v) { return o + du * u + dv * v; };
            return Quad{m(u0, v0), m(u0, v1), m(u1, v1), m(u1, v0)};
        };
        Quad track = vertical ? sub(0.35f, 0, 0.65f, 1) : sub(0, 0.35f, 1, 0.65f);
        shapes.drawShape(theme.widget("sliderTrack"), Color::white(), track, nullptr);
        // The fill starts at the low end of the range: for t = 0.25 it covers 0 to 0.25, or 0.75
        // to 1 when reversed.
        float a = reversed ? 1 - t : 0, b = reversed ? 1 : t;
        if (b - a > 1e-4f) {
            Quad fillQ = vertical ? sub(0.35f, a, 0.65f, b) : sub(a, 0.35f, b, 0.65f);
            shapes.drawShape(theme.widget("sliderFill"), Color::white(), fillQ, nullptr);
        }
        const float at = reversed ? 1 - t : t;
        const float lenU = (q[3] - q[0]).length(), lenV = (q[1] - q[0]).length();
        // Handle: a square as tall (or wide) as the slider, centred on the value.
        if (vertical) {
            // The handle's size as a fraction of the track: 20 wide and 200 high gives 0.1, which
            // is 20 pixels again. The lower limit of 1 prevents a division by zero. At either end
            // half the handle reaches past the track.
            float h = lenU / std::max(lenV, 1.0f);
            shapes.drawShape(theme.widget("sliderHandle"), Color::white(), sub(0, at - h / 2, 1, at + h / 2),
                             nullptr);
        } else {
            float w = lenV / std::max(lenU, 1.0f);
            shapes.drawShape(theme.widget("sliderHandle"), Color::white(), sub(at - w / 2, 0, at + w / 2, 1),
                             nullptr);
        }
        return;
    }
    if (auto* toggle = g.getComponent<engine::Toggle>()) {
        // A box with a mark inside while on; dimmed while it cannot be used.
        const Color c = toggle->interactable() ? Color::white() : Color{0.78f, 0.78f, 0.78f, 0.5f};
        shapes.drawShape(theme.widget("toggleBox"), c, q, nullptr);
        // A toggle with a graphic of its own gets no generated mark.
        if (toggle->isOn() && !toggle->graphic) {
            const Vector2 o = q[0], du = q[3] - q[0], dv = q[1] - q[0];
            auto m = [&](float u, float v) { return o + du * u + dv * v; };
            shapes.drawShape(theme.widget("toggleMark"), c,
                             Quad{m(0.2f, 0.2f), m(0.2f, 0.8f), m(0.8f, 0.8f), m(0.8f, 0.2f)}, nullptr);
        }
        return;
    }
    if (auto* button = g.getComponent<engine::Button>()) {
        Color c = Color::white();
        // Being disabled takes precedence over being pressed, and also halves the alpha.
        if (!button->interactable())
            c = Color{0.78f, 0.78f, 0.78f, 0.5f};
        else if (button->isPressed())
            c = Color{0.78f, 0.78f, 0.78f, 1};
        shapes.drawShape(theme.widget("button"), c, q, nullptr);
        return;
    }
    if (auto* field = g.getComponent<engine::InputField>(); field && !field->textComponent) {
        shapes.drawShape(theme.widget("inputField"), Color::white(), q, nullptr);
    }
}

} // namespace desktop
