#pragma once
#include "apps/desktop/shapes/Polygon.h"
#include "engine/ui/Image.h"

#include <optional>
#include <vector>

namespace desktop::shapes {

/// Triangles fanning from `pivot`, from angle `start` through `sweep` radians (negative =
/// clockwise), none wider than 45 degrees, reaching 3 units out: clipped to the unit square they
/// cover the swept part of it. None for a sweep of (nearly) zero.
[[nodiscard]] std::vector<Polygon> wedges(engine::Vector2 pivot, float start, float sweep);

/// The visible part of a filled image as convex regions of its unit square (u right, v up), for a
/// fill `amount` of 0 to 1 by `method` from `origin` (the image's own numbering of edges and
/// corners). Empty list: nothing shows. Empty optional: everything shows (draw the image whole).
[[nodiscard]] std::optional<std::vector<Polygon>> fillRegions(engine::Image::FillMethod method, int origin,
                                                              bool clockwise, float amount);

} // namespace desktop::shapes
