#pragma once
#include "apps/desktop/shapes/Polygon.h"

namespace desktop::shapes {

/// The part of convex `subject` inside convex `clip` (Sutherland-Hodgman), either winding for
/// both. Empty when fewer than three corners are left; a subject that only touches the clip may
/// leave a polygon of no area, which fills nothing.
[[nodiscard]] Polygon clipConvex(const Polygon& subject, const Polygon& clip);

} // namespace desktop::shapes
