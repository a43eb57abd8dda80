#pragma once
// Where a screen's parts land in the window, and whether each button carries words.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace desktop {
class Painter;
}

namespace fetest {

/// A UI object's rectangle in window pixels, y down from the top-left.
struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    [[nodiscard]] bool within(const ScreenBox& o) const {
        return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1;
    }
    [[nodiscard]] bool overlaps(const ScreenBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    /// For failure messages: "(x0, y0)-(x1, y1)".
    [[nodiscard]] std::string str() const;
};

/// Window pixels per unit of the 1280 x 720 layout: the whole layout shows, as large as it fits.
[[nodiscard]] inline float layoutScale(int w, int h) {
    const float sx = static_cast<float>(w) / 1280.0f, sy = static_cast<float>(h) / 720.0f;
    return sx < sy ? sx : sy;
}

/// The window rectangle of `g`'s RectTransform on a screen `screenHeight` pixels high.
[[nodiscard]] ScreenBox screenBox(const engine::GameObject& g, float screenHeight);

/// Paths below `root` of buttons without a non-empty text of their own, apart from the named
/// `pictures` (buttons that are an image, such as a profile picture).
[[nodiscard]] std::vector<std::string> unlabelledButtons(const engine::GameObject& root,
                                                         std::initializer_list<const char*> pictures = {});

/// Texts below `root` that show and run past their own rectangle in the window, as the painter
/// measures them at the size they are drawn: "path: \"text\" (W x H px in w x h)".
[[nodiscard]] std::vector<std::string> overflowingTexts(const engine::GameObject& root,
                                                        desktop::Painter& painter, float screenHeight);

} // namespace fetest
