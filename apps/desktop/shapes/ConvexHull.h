#pragma once
#include "apps/desktop/shapes/Polygon.h"

namespace desktop::shapes {

/// The convex hull of `points` (monotone chain), counter-clockwise with y up, without collinear
/// corners. Empty when the points span no area (fewer than three, or all on one line).
[[nodiscard]] Polygon convexHull(Polygon points);

/// Moves every corner of a convex polygon `by` outwards, away from its centroid: neighbouring
/// pieces drawn this way leave no hairline seams between them.
void growOutwards(Polygon& convex, float by);

} // namespace desktop::shapes
