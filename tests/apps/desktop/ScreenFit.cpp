/*
 * Walks a tree of UI objects and reports layout problems as lists of paths, so that a test can
 * compare the result with an empty list and see the culprits in the failure message. Two recursive
 * walks do the work: one looks for buttons without words, the other measures texts against their
 * rectangles. The second builds on screenBox, which projects an object's corners through its
 * canvas camera into y-down window pixels. Both public functions start the path with the root's
 * own name and test the root too.
 */
#ifdef TABRIX_DESKTOP_TESTS
#include "ScreenFit.h"

#include "apps/desktop/Painter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace fetest {

std::string ScreenBox::str() const {
    return "(" + std::to_string(x0) + ", " + std::to_string(y0) + ")-(" + std::to_string(x1) + ", " +
           std::to_string(y1) + ")";
}

// Throws when g has no RectTransform, so callers that cannot be sure check first, as
// collectOverflow does.
ScreenBox screenBox(const engine::GameObject& g, float screenHeight) {
    const auto* rt = g.getComponent<engine::RectTransform>();
    if (!rt) throw std::runtime_error("\"" + g.name() + "\" has no RectTransform");
    const engine::Canvas* canvas = engine::Canvas::of(g);
    // rootCanvas() is reached through a const_cast because g is const here. An object outside any
    // canvas is projected with a null camera.
    const engine::Camera* cam =
        canvas ? const_cast<engine::Canvas*>(canvas)->rootCanvas()->eventCamera() : nullptr;
    // Starts inside out, so the first corner replaces all four sides. Taking min and max over the
    // corners also gives a rotated object its enclosing upright box.
    ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vector3& c : rt->worldCorners()) {
        const engine::Vector2 s = engine::RectTransform::worldToScreenPoint(cam, c);
        b = {std::min(b.x0, s.x), std::min(b.y0, screenHeight - s.y), std::max(b.x1, s.x),
             std::max(b.y1, screenHeight - s.y)};
    }
    return b;
}

namespace {
// Depth-first search that stops at the first non-empty text. Inactive objects count as well,
// unlike in collectOverflow.
bool hasWords(const engine::GameObject& g) {
    if (const auto* t = g.getComponent<engine::Text>(); t && !t->text().empty()) return true;
    for (std::size_t i = 0; i < g.childCount(); ++i)
        if (hasWords(*g.child(i))) return true;
    return false;
}

void collect(const engine::GameObject& g, const std::string& path,
             std::initializer_list<const char*> pictures, std::vector<std::string>& out) {
    const bool picture =
        std::any_of(pictures.begin(), pictures.end(), [&](const char* p) { return g.name() == p; });
    // A picture name exempts that one button; the walk still goes on into its children.
    if (g.getComponent<engine::Button>() && !picture && !hasWords(g)) out.push_back(path);
    for (std::size_t i = 0; i < g.childCount(); ++i)
        collect(*g.child(i), path + "/" + g.child(i)->name(), pictures, out);
}
void collectOverflow(const engine::GameObject& g, const std::string& path, desktop::Painter& painter,
                     float screenH, std::vector<std::string>& out) {
    // Leaving here skips the whole subtree, since nothing below an inactive object is shown.
    if (!g.activeInHierarchy()) return;
    const auto* t = g.getComponent<engine::Text>();
    const auto* rt = g.getComponent<engine::RectTransform>();
    if (t && rt && !t->text().empty() && rt->rect().width > 0) {
        const ScreenBox b = screenBox(g, screenH);
        const float w = b.x1 - b.x0, h = b.y1 - b.y0;
        // Scales the font by the drawn width over the layout width: size 24 in a rectangle 200
        // wide that covers 100 pixels gives 12. The width check above keeps the divisor from being
        // zero.
        const float px = static_cast<float>(t->fontSize) * w / rt->rect().width;
        if (px >= 2) { // smaller is not drawn
            float textW = 0;
            int lines = 0;
            std::stringstream ss(t->text());
            // Blank lines between others count towards the height, but a newline at the very end
            // adds no line.
            for (std::string l; std::getline(ss, l); ++lines)
                textW = std::max(textW, painter.measureText(l, px).x);
            const float textH = px * engine::Text::kLineHeight * t->lineSpacing * static_cast<float>(lines);
            // One pixel of slack absorbs rounding in the measured sizes.
            if (textW > w + 1 || textH > h + 1)
                out.push_back(path + ": \"" + t->text() + "\" (" + std::to_string(static_cast<int>(textW)) +
                              " x " + std::to_string(static_cast<int>(textH)) + " px in " +
                              std::to_string(static_cast<int>(w)) + " x " +
                              std::to_string(static_cast<int>(h)) + ")");
        }
    }
    for (std::size_t i = 0; i < g.childCount(); ++i)
        collectOverflow(*g.child(i), path + "/" + g.child(i)->name(), painter, screenH, out);
}
} // namespace

std::vector<std::string> overflowingTexts(const engine::GameObject& root, desktop::Painter& painter,
                                          float screenHeight) {
    std::vector<std::string> out;
    collectOverflow(root, root.name(), painter, screenHeight, out);
    return out;
}

std::vector<std::string> unlabelledButtons(const engine::GameObject& root,
                                           std::initializer_list<const char*> pictures) {
    std::vector<std::string> out;
    collect(root, root.name(), pictures, out);
    return out;
}

} // namespace fetest
#endif
