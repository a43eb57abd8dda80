#pragma once
#include "apps/desktop/Look.h"
#include "apps/desktop/shapes/Polygon.h"
#include "engine/math/Vector3.h"

#include <array>
#include <vector>

namespace desktop {

class Painter;

/// Corners in pixels of a look's rectangle: bottom-left, top-left, top-right, bottom-right of the
/// shape's own frame (u along bottom-left to bottom-right, v along bottom-left to top-left).
using Quad = std::array<engine::Vector2, 4>;

/// Draws looks with the painter: a look in a rectangle (clipped to fill regions when given), the
/// face of a ball, and a flat surface over the hull of its projected corners.
class LookPainter {
  public:
    explicit LookPainter(Painter& painter);

    [[nodiscard]] Painter& painter() const { return painter_; }

    /// Fills the look's shape in `quad`, tinted; with `fill`, only its parts inside those regions
    /// of the unit square (and then without rim or text).
    void drawShape(const Look& look, engine::Color tintColor, const Quad& quad,
                   const std::vector<shapes::Polygon>* fill);
    /// A ball of radius `radius` pixels: its colour, the stripe band turned with `right`, and the
    /// number spot that slides off as `up` tips away from the viewer.
    void drawBallFace(const Look& look, engine::Color tintColor, engine::Vector2 centre, float radius,
                      engine::Vector3 up, engine::Vector3 right);
    /// Fills the convex hull of `pixels` in the look's colour, with its rim when it has one.
    void fillHull(shapes::Polygon pixels, const Look& look, engine::Color tintColor);

  private:
    Painter& painter_;
};

} // namespace desktop
