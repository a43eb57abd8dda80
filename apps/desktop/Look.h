#pragma once
#include "engine/math/Color.h"

#include <string>

namespace desktop {

/// How something is drawn when the scene names it only by a sprite, material, ball or tag: generated
/// shapes stand in for art, so a real art set can replace a look without touching the renderer.
struct Look {
    enum class Shape {
        Rect,      ///< the whole rectangle
        RoundRect, ///< rectangle with rounded corners (`corner` = radius as a fraction of the short side)
        Circle,    ///< ellipse inscribed in the rectangle
        Ring,      ///< annulus; `thickness` = ring width as a fraction of the radius
        Ball,      ///< pool ball: base colour, optional stripe band, number spot
        Outline,   ///< circle outline only (ghost ball)
        Hole,      ///< dark disc with a soft rim (pockets)
        Hand,      ///< pointing hand, fingertip at the top (tutorial indicators)
        None       ///< not drawn
    };

    Shape shape = Shape::Rect;
    engine::Color color = engine::Color::white();
    /// Ball: white ball with a band of `color` across the middle.
    bool stripe = false;
    /// Ball: number printed on the white spot ("" = no spot).
    std::string number;
    float thickness = 0.2f;
    float corner = 0.25f;
    /// Rim drawn round circles, rings and boxes when its alpha is above zero.
    engine::Color outline = engine::Color::clear();
    /// Label colour (numbers on balls, text on generated buttons, `text`).
    engine::Color labelColor = engine::Color::black();
    /// Words printed across the middle, for art that carries its own text (message banners).
    std::string text;
};

/// Component-wise product, the way a tint multiplies a sprite.
[[nodiscard]] inline engine::Color tint(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// The colour scaled towards black by `k` (0 = unchanged, 1 = black), alpha kept.
[[nodiscard]] inline engine::Color darken(engine::Color c, float k) {
    return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a};
}

} // namespace desktop
